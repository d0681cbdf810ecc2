CREATE TABLE setor (
    codsetor serial NOT NULL,
    descricao varchar(60),
    CONSTRAINT setor_pkey PRIMARY KEY (codsetor)
);

CREATE TABLE grupo (
    codgrupo serial NOT NULL,
    codsetor integer,
    descricao varchar(60),
    CONSTRAINT grupo_pkey PRIMARY KEY (codgrupo)
);

-- Products. tipo: Normal, Grade, Composto, Produto Baixar, Acréscimo.
CREATE TABLE produto (
    codproduto serial NOT NULL,
    codgrupo integer,
    descricao varchar(120),
    unidademedida varchar(6),
    quantidade double precision DEFAULT 0,
    preco double precision DEFAULT 0,
    precorevenda double precision DEFAULT 0,
    precominimo double precision DEFAULT 0,
    precocusto double precision DEFAULT 0,
    cst varchar(3),
    cti varchar(10),
    ncm varchar(11),
    codcfop integer,
    aliquotaicms double precision DEFAULT 0,
    reducaoicms double precision DEFAULT 0,
    origem integer DEFAULT 0,
    classe varchar(30),
    codalternativoa varchar(30),
    codalternativob varchar(30),
    codalternativoc varchar(30),
    inativo boolean DEFAULT false,
    tipo varchar(20) DEFAULT 'Normal',
    permitivendernegativo boolean DEFAULT false,
    datacadastro timestamp without time zone DEFAULT now(),
    CONSTRAINT produto_pkey PRIMARY KEY (codproduto)
);

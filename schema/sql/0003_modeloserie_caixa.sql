-- Fiscal models and series, the registers, and the colour schemes of the
-- register screen.
CREATE TABLE modeloserie (
    codmodeloserie serial NOT NULL,
    modelo varchar(2),
    serie varchar(3),
    descricao varchar(60),
    numeroinicionf integer DEFAULT 0,
    CONSTRAINT modeloserie_pkey PRIMARY KEY (codmodeloserie)
);

CREATE TABLE caixa (
    codcaixa serial NOT NULL,
    numerocaixa varchar(4),
    descricao varchar(60),
    codmodeloserie integer,
    status varchar(20),
    -- Text on purpose: the register keeps the code of the sale it is working
    -- on here, compared as text with the sale codes. Empty rather than null,
    -- so that the comparison stays true when no sale is open.
    codvenda varchar(15) DEFAULT '',
    modeloimpressoragaveta varchar(30),
    portaimpressoragaveta varchar(30),
    tamanhofontelistaprodutos integer DEFAULT 10,
    negritofontelistaprodutos boolean DEFAULT false,
    CONSTRAINT caixa_pkey PRIMARY KEY (codcaixa)
);

CREATE TABLE configuracaocorcaixa (
    codconfiguracaocorcaixa serial NOT NULL,
    descricao varchar(60),
    corfundo varchar(20),
    corfonte varchar(20),
    cordestaque varchar(20),
    ativo boolean DEFAULT false,
    CONSTRAINT configuracaocorcaixa_pkey PRIMARY KEY (codconfiguracaocorcaixa)
);

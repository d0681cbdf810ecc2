-- Payment forms. No cancelado or codvenda column here: statements join this
-- table with the payments and name those payment columns unqualified.
CREATE TABLE formapagamento (
    codformapagamento serial NOT NULL,
    descricao varchar(40),
    tipo varchar(20),
    codigosefaz varchar(2),
    geracontasareceber boolean DEFAULT false,
    inativo boolean DEFAULT false,
    CONSTRAINT formapagamento_pkey PRIMARY KEY (codformapagamento)
);

CREATE TABLE cfop (
    codcfop serial NOT NULL,
    cfop varchar(5),
    descricao varchar(200),
    CONSTRAINT cfop_pkey PRIMARY KEY (codcfop)
);

-- Tax rates of the fiscal printer era, tied to a CFOP. No foreign key: the
-- registers reload both tables one row at a time.
CREATE TABLE aliquotaecf (
    codaliquotaecf serial NOT NULL,
    codcfop integer,
    aliquota double precision DEFAULT 0,
    indice varchar(4),
    descricao varchar(40),
    CONSTRAINT aliquotaecf_pkey PRIMARY KEY (codaliquotaecf)
);

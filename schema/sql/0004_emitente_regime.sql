CREATE TABLE regimetributario (
    codregime serial NOT NULL,
    descricao varchar(60),
    crt integer,
    CONSTRAINT regimetributario_pkey PRIMARY KEY (codregime)
);

-- The issuer of the fiscal documents.
CREATE TABLE emitente (
    codemitente serial NOT NULL,
    razaosocial varchar(100),
    fantasia varchar(100),
    cnpj varchar(18),
    inscricaoestadual varchar(20),
    codregime integer,
    logradouro varchar(100),
    numero varchar(10),
    bairro varchar(60),
    codcidade integer,
    cep varchar(9),
    telefone varchar(20),
    CONSTRAINT emitente_pkey PRIMARY KEY (codemitente)
);

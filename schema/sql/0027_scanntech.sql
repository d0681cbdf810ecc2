-- Promotion service: its settings, the promotions it publishes, and the log
-- of the requests the registers make to it.
CREATE TABLE config_scanntech (
    id serial NOT NULL,
    ativo boolean DEFAULT false,
    url varchar(255),
    usuario varchar(60),
    senha varchar(60),
    codigoempresa varchar(20),
    codigolocal varchar(20),
    CONSTRAINT config_scanntech_pkey PRIMARY KEY (id)
);

CREATE TABLE promocaoscanntech (
    id serial NOT NULL,
    codigopromocao varchar(30),
    titulo varchar(150),
    tipo varchar(30),
    datainicial timestamp without time zone,
    datafinal timestamp without time zone,
    detalhes text,
    CONSTRAINT promocaoscanntech_pkey PRIMARY KEY (id)
);

CREATE TABLE logst (
    id serial NOT NULL,
    tipo varchar(30),
    datahorasolicitacao timestamp without time zone,
    tempogasto integer,
    baseurl varchar(255),
    resource varchar(255),
    resposta text,
    codigoresposta integer,
    codvenda integer,
    codmovimentoacumulado integer,
    codcaixafechamento integer,
    datafechamento date,
    CONSTRAINT logst_pkey PRIMARY KEY (id)
);

-- Whether the closing of the session was reported to the service. Central.
ALTER TABLE movimentoacumulado ADD COLUMN scanntech_enviado boolean DEFAULT false;

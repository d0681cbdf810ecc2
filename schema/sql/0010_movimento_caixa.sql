-- Cash sessions of a register and the supplies / withdrawals made in them.
CREATE TABLE movimentoacumulado (
    codmovimentoacumulado serial NOT NULL,
    codcaixa integer,
    codfuncionario integer,
    datainicial timestamp without time zone,
    datafinal timestamp without time zone,
    saldoinicial double precision DEFAULT 0,
    saldofinal double precision DEFAULT 0,
    supervisor integer,
    CONSTRAINT movimentoacumulado_pkey PRIMARY KEY (codmovimentoacumulado)
);

-- datahoraaberutra: the column name is historical and stays as it is.
CREATE TABLE operadordecaixa (
    codoperadordecaixa serial NOT NULL,
    codimpressorafiscais integer,
    codfuncionario integer,
    datahoraaberutra timestamp without time zone,
    datahorafechamento timestamp without time zone,
    tipo varchar(20),
    codformapagamento integer,
    motivo varchar(200),
    valoroperacao double precision DEFAULT 0,
    marcador varchar(20),
    gerado boolean DEFAULT false,
    verificado boolean DEFAULT false,
    codcaixa integer,
    codfuncionarioliberacao integer,
    codvenda integer,
    codmovimentoacumulado integer,
    fechamento boolean DEFAULT false,
    CONSTRAINT operadordecaixa_pkey PRIMARY KEY (codoperadordecaixa)
);

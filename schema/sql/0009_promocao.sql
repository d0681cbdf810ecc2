CREATE TABLE promocao (
    codpromocao serial NOT NULL,
    descricao varchar(100),
    datainicial date,
    datafinal date,
    ativo boolean DEFAULT false,
    CONSTRAINT promocao_pkey PRIMARY KEY (codpromocao)
);

CREATE TABLE promocaoproduto (
    codpromocao integer,
    codproduto integer,
    preco double precision DEFAULT 0,
    quantidademinima double precision DEFAULT 0
);

-- Productions: a composite product made from its components, one row per
-- component used. Components go with their production.
CREATE TABLE producao (
    codproducao serial NOT NULL,
    codprodutogerado integer,
    qtdproducao double precision DEFAULT 0,
    status varchar(20),
    codvenda integer,
    data date DEFAULT current_date,
    CONSTRAINT producao_pkey PRIMARY KEY (codproducao)
);

CREATE TABLE producaoproduto (
    codproducaoproduto serial NOT NULL,
    codproducao integer,
    codprodutoproducao integer,
    quantidadeunt double precision DEFAULT 0,
    quantidadetot double precision DEFAULT 0,
    CONSTRAINT producaoproduto_pkey PRIMARY KEY (codproducaoproduto),
    CONSTRAINT producaoproduto_codproducao_fkey FOREIGN KEY (codproducao)
        REFERENCES producao (codproducao) ON DELETE CASCADE
);

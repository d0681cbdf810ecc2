-- Product lots and the lot quantities taken by sale items.
CREATE TABLE loteproduto (
    codloteproduto serial NOT NULL,
    codproduto integer,
    lote varchar(30),
    datafabricacao date,
    datavalidade date,
    quantidadelote double precision DEFAULT 0,
    CONSTRAINT loteproduto_pkey PRIMARY KEY (codloteproduto)
);

CREATE TABLE loteprodutovendanf (
    codloteprodutovendanf serial NOT NULL,
    sequenciaprodutovenda integer,
    codproduto integer,
    codloteproduto integer,
    qlote double precision DEFAULT 0,
    codvenda integer,
    codpedidovenda integer,
    cancelado boolean DEFAULT false,
    voltouestoque boolean DEFAULT false,
    CONSTRAINT loteprodutovendanf_pkey PRIMARY KEY (codloteprodutovendanf)
);

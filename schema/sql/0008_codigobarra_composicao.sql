CREATE TABLE codigobarra (
    codcodigobarra serial NOT NULL,
    codproduto integer,
    codigobarra varchar(20),
    CONSTRAINT codigobarra_pkey PRIMARY KEY (codcodigobarra)
);

-- Origin-to-final links: the components of a composite product (tipo
-- Composto) and the origin a product takes its stock from. quantidade is the
-- origin quantity per unit of the final product.
CREATE TABLE produtoorigemfinal (
    codprodutoorigem integer,
    codprodutofinal integer,
    quantidade double precision DEFAULT 0,
    tipo varchar(20)
);

-- Manual stock adjustments.
CREATE TABLE alteracaoquantidade (
    codalteracaoquantidade serial NOT NULL,
    codproduto integer,
    codfuncionario integer,
    datahora timestamp without time zone DEFAULT now(),
    quantidadeanterior double precision DEFAULT 0,
    quantidade double precision DEFAULT 0,
    motivo varchar(100),
    CONSTRAINT alteracaoquantidade_pkey PRIMARY KEY (codalteracaoquantidade)
);

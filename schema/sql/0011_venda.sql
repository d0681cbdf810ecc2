-- Sales and their items. A sale is identified across databases by model
-- series, receipt number and register, an item by its number in the sale.
CREATE TABLE venda (
    codvenda serial NOT NULL,
    codmodeloserie integer,
    numeronf integer,
    codcaixa integer,
    codcliente integer,
    codfuncionario integer,
    datahora timestamp without time zone DEFAULT now(),
    status varchar(30),
    valorprodutos double precision DEFAULT 0,
    desconto double precision DEFAULT 0,
    acrescimo double precision DEFAULT 0,
    valortotal double precision DEFAULT 0,
    troco double precision DEFAULT 0,
    observacao text,
    CONSTRAINT venda_pkey PRIMARY KEY (codvenda)
);

-- sequencia is the key, codprodutovenda numbers the items of one sale.
CREATE TABLE produtovenda (
    sequencia serial NOT NULL,
    codvenda integer,
    codprodutovenda integer,
    codproduto integer,
    descricao varchar(120),
    quantidade double precision DEFAULT 0,
    valorunitario double precision DEFAULT 0,
    desconto double precision DEFAULT 0,
    valortotal double precision DEFAULT 0,
    cancelado boolean DEFAULT false,
    baixouestoque boolean DEFAULT false,
    voltouestoque boolean DEFAULT false,
    -- Filled by the stock posting when an origin product is debited instead
    -- of the sold one. Null until then.
    codbaixar integer,
    codbaixarnoestoque integer,
    quantidadeproduto double precision,
    quantidadebaixar double precision,
    tipoproduto varchar(20),
    CONSTRAINT produtovenda_pkey PRIMARY KEY (sequencia)
);

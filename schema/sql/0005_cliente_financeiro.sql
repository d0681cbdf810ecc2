-- Customers, chart of accounts and receivables.
CREATE TABLE cliente (
    codcliente serial NOT NULL,
    cnpjcpf varchar(18),
    razaosocialnome varchar(100),
    telefone varchar(20),
    cep varchar(9),
    logradouro varchar(100),
    numero varchar(10),
    complemento varchar(60),
    bairro varchar(60),
    codcidade integer,
    email varchar(100),
    limite double precision DEFAULT 0,
    inativo boolean DEFAULT false,
    datacadastro date DEFAULT current_date,
    CONSTRAINT cliente_pkey PRIMARY KEY (codcliente)
);

CREATE TABLE planoconta (
    codplanoconta serial NOT NULL,
    descricao varchar(60),
    tipo varchar(1),
    codplanocontapai integer,
    CONSTRAINT planoconta_pkey PRIMARY KEY (codplanoconta)
);

-- valorrecebido stays 0 until the instalment is paid. The available credit
-- of a customer counts the rows still at 0.
CREATE TABLE contasareceber (
    codcontasareceber serial NOT NULL,
    codcliente integer,
    codvenda integer,
    codpgtomovimentoecf integer,
    codmovimentoacumulado integer,
    codplanoconta integer,
    documento varchar(30),
    dataemissao date DEFAULT current_date,
    datavencimento date,
    datarecebimento date,
    valor double precision DEFAULT 0,
    valorrecebido double precision DEFAULT 0,
    CONSTRAINT contasareceber_pkey PRIMARY KEY (codcontasareceber)
);

-- Fiscal receipt, its XML documents, payments and what hangs on a payment.
CREATE TABLE nfce (
    codnfce serial NOT NULL,
    codvenda integer,
    numero integer,
    serie integer,
    chave varchar(44),
    protocolo varchar(20),
    status varchar(30),
    dataemissao timestamp without time zone,
    CONSTRAINT nfce_pkey PRIMARY KEY (codnfce)
);

CREATE TABLE xmlvenda (
    codxmlvenda serial NOT NULL,
    codvenda integer,
    data timestamp without time zone DEFAULT now(),
    tipo varchar(20),
    xml text,
    CONSTRAINT xmlvenda_pkey PRIMARY KEY (codxmlvenda)
);

CREATE TABLE pgtomovimentoecf (
    codpgtomovimentoecf serial NOT NULL,
    codvenda integer,
    codformapagamento integer,
    codmovimentoecf integer,
    codmovimentoacumulado integer,
    datahora timestamp without time zone DEFAULT now(),
    valor double precision DEFAULT 0,
    troco double precision DEFAULT 0,
    cancelado boolean DEFAULT false,
    CONSTRAINT pgtomovimentoecf_pkey PRIMARY KEY (codpgtomovimentoecf)
);

CREATE TABLE cheque (
    codcheque serial NOT NULL,
    codvenda integer,
    codpgtomovimentoecf integer,
    codpgtocontasareceber integer,
    codcliente integer,
    banco varchar(5),
    agencia varchar(10),
    conta varchar(20),
    numerocheque varchar(20),
    datavencimento date,
    valor double precision DEFAULT 0,
    CONSTRAINT cheque_pkey PRIMARY KEY (codcheque)
);

CREATE TABLE livrocaixa (
    codlivrocaixa serial NOT NULL,
    codpgtomovimentoecf integer,
    codcheque integer,
    codoperadordecaixa integer,
    codcontasareceber integer,
    codlivrocaixaestornado integer,
    codlivrocaixaestorno integer,
    codplanoconta integer,
    codcaixa integer,
    datahora timestamp without time zone DEFAULT now(),
    historico varchar(200),
    tipo varchar(1),
    valor double precision DEFAULT 0,
    CONSTRAINT livrocaixa_pkey PRIMARY KEY (codlivrocaixa)
);

-- Exchange vouchers used as payment.
CREATE TABLE cupomdetroca (
    codcupomdetroca serial NOT NULL,
    codpgtomovimentoecf integer,
    codvenda integer,
    codigo varchar(20),
    valor double precision DEFAULT 0,
    status varchar(30) DEFAULT 'Não Utilizado',
    datahora timestamp without time zone DEFAULT now(),
    CONSTRAINT cupomdetroca_pkey PRIMARY KEY (codcupomdetroca)
);

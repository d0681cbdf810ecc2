-- Goods classification table (NCM). Reference data, sent to the registers
-- whole.
CREATE TABLE ncm (
    codncm serial NOT NULL,
    ncm varchar(11),
    descricao text,
    cest varchar(7),
    codatividade varchar(11),
    aliquotaprev double precision DEFAULT 0,
    codreceita varchar(10),
    CONSTRAINT ncm_pkey PRIMARY KEY (codncm)
);

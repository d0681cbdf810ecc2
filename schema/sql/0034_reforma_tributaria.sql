-- Tax reform (IBS / CBS): the switch, the CST and cClassTrib code tables,
-- the classification of each product and the IRRF base of the sale.
ALTER TABLE configuracao2 ADD COLUMN IF NOT EXISTS ativaregrasreforma boolean DEFAULT false;

CREATE TABLE IF NOT EXISTS rt_cst (
    id serial NOT NULL,
    cst varchar(3),
    descricaocst text,
    indibscbs boolean DEFAULT false,
    indredbc boolean DEFAULT false,
    indredaliq boolean DEFAULT false,
    indtransfcred boolean DEFAULT false,
    inddif boolean DEFAULT false,
    indajustecompet boolean DEFAULT false,
    indibscbsmono boolean DEFAULT false,
    indcredpresibszfm boolean DEFAULT false,
    publicacao date,
    iniciovigencia date,
    fimvigencia date,
    CONSTRAINT rt_cst_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS rt_cclasstrib (
    id serial NOT NULL,
    cst varchar(3),
    cclasstrib varchar(6),
    descricaoclasstrib text,
    predibs double precision DEFAULT 0,
    predcbs double precision DEFAULT 0,
    indtribregular boolean DEFAULT false,
    indcredpresoper boolean DEFAULT false,
    indestornocred boolean DEFAULT false,
    monofasiasujeitaretencao boolean DEFAULT false,
    monofasiaretidaant boolean DEFAULT false,
    monofasiadiferimento boolean DEFAULT false,
    monofasiapadrao boolean DEFAULT false,
    publicacao date,
    iniciovigencia date,
    fimvigencia date,
    tipoaliquota text,
    indnfe boolean DEFAULT false,
    indnfce boolean DEFAULT false,
    indcte boolean DEFAULT false,
    indcteos boolean DEFAULT false,
    indbpe boolean DEFAULT false,
    indnf3e boolean DEFAULT false,
    indnfcom boolean DEFAULT false,
    indnfse boolean DEFAULT false,
    indbpetm boolean DEFAULT false,
    indbpeta boolean DEFAULT false,
    indnfag boolean DEFAULT false,
    indnfsvia boolean DEFAULT false,
    indnfabi boolean DEFAULT false,
    indnfgas boolean DEFAULT false,
    inddere boolean DEFAULT false,
    anexo integer,
    link text,
    CONSTRAINT rt_cclasstrib_pkey PRIMARY KEY (id)
);

ALTER TABLE produto ADD COLUMN IF NOT EXISTS cclasstrib_nfce varchar(6);
ALTER TABLE produto ADD COLUMN IF NOT EXISTS cclasstrib_nfe varchar(6);
ALTER TABLE venda ADD COLUMN IF NOT EXISTS vbcirrf double precision DEFAULT 0;

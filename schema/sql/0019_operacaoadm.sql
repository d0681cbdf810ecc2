-- Audit of operations that an administrator authorized.
CREATE TABLE operacaoadm (
    codoperacaoadm serial NOT NULL,
    formulario varchar(50),
    codusuario integer,
    dataoperacao timestamp without time zone,
    tipooperacao varchar(150),
    CONSTRAINT operacaoadm_pkey PRIMARY KEY (codoperacaoadm)
);

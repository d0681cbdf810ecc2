-- Migration: the synchronisation program keeps each register's situation here,
-- Migration: so that it survives a restart and another PC (or a monitoring
-- Migration: check) can read it: the last export and import that went through,
-- Migration: the last attempt of each and whether it failed, the last failure
-- Migration: of each with its time, step and message, the sales the last
-- Migration: import left undelivered, the transactions it ran again after
-- Migration: the server refused them for another writer, and a warning of
-- Migration: the change-log purge.
-- Migration: Times are the writing program's wall clock, without time zone.
-- Migration: situacao_caixa_pendente: change-log entries the last export left
-- Migration: per table. situacao_caixa_falha: each sale or change-log entry
-- Migration: that keeps failing, when it first and last failed and how often.
-- Migration: Nothing else reads them; a database without them loses nothing.

CREATE TABLE IF NOT EXISTS situacao_caixa (
    codcaixa integer NOT NULL,
    numerocaixa text,
    ultimaexportacao timestamp without time zone,
    tentativaexportacao timestamp without time zone,
    exportacaofalhou boolean NOT NULL DEFAULT false,
    erroexportacaoem timestamp without time zone,
    erroexportacaoetapa text,
    erroexportacaomensagem text,
    ultimaimportacao timestamp without time zone,
    tentativaimportacao timestamp without time zone,
    importacaofalhou boolean NOT NULL DEFAULT false,
    erroimportacaoem timestamp without time zone,
    erroimportacaoetapa text,
    erroimportacaomensagem text,
    vendaspendentes integer,
    transacoesrepetidas integer,
    avisopurga text,
    atualizadoem timestamp without time zone,
    CONSTRAINT situacao_caixa_pkey PRIMARY KEY (codcaixa)
);

CREATE TABLE IF NOT EXISTS situacao_caixa_pendente (
    codcaixa integer NOT NULL,
    tabela varchar(60) NOT NULL,
    quantidade bigint NOT NULL,
    CONSTRAINT situacao_caixa_pendente_pkey PRIMARY KEY (codcaixa, tabela)
);

CREATE TABLE IF NOT EXISTS situacao_caixa_falha (
    codcaixa integer NOT NULL,
    lado varchar(10) NOT NULL,
    tabela varchar(60) NOT NULL,
    codigo bigint NOT NULL,
    primeirafalha timestamp without time zone NOT NULL,
    ultimafalha timestamp without time zone NOT NULL,
    tentativas integer NOT NULL DEFAULT 1,
    mensagem text,
    CONSTRAINT situacao_caixa_falha_pkey PRIMARY KEY (codcaixa, lado, tabela, codigo)
);

-- Store settings and the schema level of this database.
-- The update run reads versaobanco before it runs anything, so this table
-- must come first. It may already exist when the runner had to look for it.
CREATE TABLE IF NOT EXISTS configuracao (
    codconfiguracao serial NOT NULL,
    CONSTRAINT configuracao_pkey PRIMARY KEY (codconfiguracao)
);

-- Decimal text: the position of the last update script run here.
ALTER TABLE configuracao ADD COLUMN IF NOT EXISTS versaobanco varchar(20);

-- Card terminal (TEF) settings of this store. Each register keeps its own.
ALTER TABLE configuracao2 ADD COLUMN IF NOT EXISTS tef_codigoloja varchar(20);
ALTER TABLE configuracao2 ADD COLUMN IF NOT EXISTS tef_ip varchar(15);

-- State the register keeps about its own day and its offline fiscal
-- contingency. Written by the register itself.
ALTER TABLE caixa ADD COLUMN diaaberto boolean DEFAULT false;
ALTER TABLE caixa ADD COLUMN datadiaaberto date;
ALTER TABLE caixa ADD COLUMN operadoraberto boolean DEFAULT false;
ALTER TABLE caixa ADD COLUMN codfuncionarioaberturadia integer;
ALTER TABLE caixa ADD COLUMN emcontigencia boolean DEFAULT false;
ALTER TABLE caixa ADD COLUMN datahoraentradacontigencia timestamp without time zone;
ALTER TABLE caixa ADD COLUMN qtdemcontigencia integer DEFAULT 0;
ALTER TABLE caixa ADD COLUMN atualizarcontigencia boolean DEFAULT false;

-- Colour schemes of the register screen follow the same way. The log keeps
-- the short name.
ALTER TABLE caixa ADD COLUMN versao_corcaixa integer DEFAULT -1;

CREATE TABLE offline_corcaixa (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_corcaixa_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_corcaixa()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_corcaixa (codigo, deletado) VALUES (NEW.codconfiguracaocorcaixa, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_corcaixa (codigo, deletado) VALUES (OLD.codconfiguracaocorcaixa, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codconfiguracaocorcaixa IS DISTINCT FROM OLD.codconfiguracaocorcaixa THEN
            INSERT INTO offline_corcaixa (codigo, deletado) VALUES (NEW.codconfiguracaocorcaixa, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_corcaixa (codigo, deletado) VALUES (OLD.codconfiguracaocorcaixa, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_corcaixa
  AFTER INSERT OR UPDATE OR DELETE
  ON configuracaocorcaixa
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_corcaixa();

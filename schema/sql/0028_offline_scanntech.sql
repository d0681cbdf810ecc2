-- Change logs of the promotion service tables.
ALTER TABLE caixa ADD COLUMN versao_config_scanntech integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN versao_promocaoscanntech integer DEFAULT -1;

CREATE TABLE offline_config_scanntech (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_config_scanntech_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_config_scanntech()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_config_scanntech (codigo, deletado) VALUES (NEW.id, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_config_scanntech (codigo, deletado) VALUES (OLD.id, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.id IS DISTINCT FROM OLD.id THEN
            INSERT INTO offline_config_scanntech (codigo, deletado) VALUES (NEW.id, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_config_scanntech (codigo, deletado) VALUES (OLD.id, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_config_scanntech
  AFTER INSERT OR UPDATE OR DELETE
  ON config_scanntech
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_config_scanntech();

CREATE TABLE offline_promocaoscanntech (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_promocaoscanntech_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_promocaoscanntech()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_promocaoscanntech (codigo, deletado) VALUES (NEW.id, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_promocaoscanntech (codigo, deletado) VALUES (OLD.id, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.id IS DISTINCT FROM OLD.id THEN
            INSERT INTO offline_promocaoscanntech (codigo, deletado) VALUES (NEW.id, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_promocaoscanntech (codigo, deletado) VALUES (OLD.id, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_promocaoscanntech
  AFTER INSERT OR UPDATE OR DELETE
  ON promocaoscanntech
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_promocaoscanntech();

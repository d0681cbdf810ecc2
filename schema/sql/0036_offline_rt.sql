-- Migration: change logs of the tax-reform code tables.
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS versao_rt_cst integer DEFAULT -1;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS versao_rt_cclasstrib integer DEFAULT -1;

CREATE TABLE offline_rt_cst (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_rt_cst_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_rt_cst()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_rt_cst (codigo, deletado) VALUES (NEW.id, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_rt_cst (codigo, deletado) VALUES (OLD.id, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.id IS DISTINCT FROM OLD.id THEN
            INSERT INTO offline_rt_cst (codigo, deletado) VALUES (NEW.id, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_rt_cst (codigo, deletado) VALUES (OLD.id, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_rt_cst
  AFTER INSERT OR UPDATE OR DELETE
  ON rt_cst
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_rt_cst();

CREATE TABLE offline_rt_cclasstrib (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_rt_cclasstrib_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_rt_cclasstrib()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_rt_cclasstrib (codigo, deletado) VALUES (NEW.id, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_rt_cclasstrib (codigo, deletado) VALUES (OLD.id, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.id IS DISTINCT FROM OLD.id THEN
            INSERT INTO offline_rt_cclasstrib (codigo, deletado) VALUES (NEW.id, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_rt_cclasstrib (codigo, deletado) VALUES (OLD.id, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_rt_cclasstrib
  AFTER INSERT OR UPDATE OR DELETE
  ON rt_cclasstrib
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_rt_cclasstrib();

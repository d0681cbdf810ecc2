-- Migration: two change logs stop recording updates that no register needs.
-- Migration: configuracao: the schema level (versaobanco) is written after
-- Migration: every update script and is never sent.
-- Migration: caixa: the export and import time stamps are written for every
-- Migration: register in every cycle, and the version columns belong to the
-- Migration: register database. Logging them made every cycle send each
-- Migration: register its own row again.
CREATE OR REPLACE FUNCTION grava_offline_configuracao()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_configuracao (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        IF (to_jsonb(NEW) - 'versaobanco') = (to_jsonb(OLD) - 'versaobanco') THEN
            RETURN NEW;
        END IF;
        INSERT INTO offline_configuracao (codigo, deletado) VALUES (OLD.codconfiguracao, false);
        IF NEW.codconfiguracao IS DISTINCT FROM OLD.codconfiguracao THEN
            INSERT INTO offline_configuracao (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_configuracao (codigo, deletado) VALUES (OLD.codconfiguracao, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE OR REPLACE FUNCTION grava_offline_caixa()
  RETURNS trigger AS
$BODY$
DECLARE
    internas text[] := ARRAY['datahoraexportacao', 'datahoraimportacao', 'ultimaatualizacao'];
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_caixa (codigo, deletado) VALUES (NEW.codcaixa, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        -- Version columns are matched by prefix so that later ones are covered.
        IF (SELECT jsonb_object_agg(key, value) FROM jsonb_each(to_jsonb(NEW) - internas)
            WHERE key NOT LIKE 'versao\_%')
           IS NOT DISTINCT FROM
           (SELECT jsonb_object_agg(key, value) FROM jsonb_each(to_jsonb(OLD) - internas)
            WHERE key NOT LIKE 'versao\_%') THEN
            RETURN NEW;
        END IF;
        INSERT INTO offline_caixa (codigo, deletado) VALUES (OLD.codcaixa, false);
        IF NEW.codcaixa IS DISTINCT FROM OLD.codcaixa THEN
            INSERT INTO offline_caixa (codigo, deletado) VALUES (NEW.codcaixa, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_caixa (codigo, deletado) VALUES (OLD.codcaixa, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

-- Credit limit checked by the register while offline. limitecalculado is the
-- credit still available (limit minus unpaid receivables), computed here and
-- sent to the registers. controle is raised by every receivable change so
-- that the customer is logged and sent again.
ALTER TABLE cliente ADD COLUMN verificalimitepdv boolean DEFAULT false;
ALTER TABLE cliente ADD COLUMN limitecalculado double precision DEFAULT 0;
ALTER TABLE cliente ADD COLUMN controle integer DEFAULT 0;

COMMENT ON COLUMN cliente.controle IS 'Raised by receivable changes so that the customer is sent to the registers again';

CREATE OR REPLACE FUNCTION atualiza_controle_cliente()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        IF NEW.codcliente IS NOT NULL THEN
            UPDATE cliente SET controle = COALESCE(controle, 0) + 1 WHERE codcliente = NEW.codcliente;
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        IF NEW IS DISTINCT FROM OLD THEN
            IF OLD.codcliente IS NOT NULL THEN
                UPDATE cliente SET controle = COALESCE(controle, 0) + 1 WHERE codcliente = OLD.codcliente;
            END IF;
            IF NEW.codcliente IS NOT NULL AND NEW.codcliente IS DISTINCT FROM OLD.codcliente THEN
                UPDATE cliente SET controle = COALESCE(controle, 0) + 1 WHERE codcliente = NEW.codcliente;
            END IF;
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        IF OLD.codcliente IS NOT NULL THEN
            UPDATE cliente SET controle = COALESCE(controle, 0) + 1 WHERE codcliente = OLD.codcliente;
        END IF;
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_contasareceber_controlecliente
  AFTER INSERT OR UPDATE OR DELETE
  ON contasareceber
  FOR EACH ROW
  EXECUTE PROCEDURE atualiza_controle_cliente();

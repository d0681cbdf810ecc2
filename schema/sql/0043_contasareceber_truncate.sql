-- Migration: TRUNCATE fires no row trigger, so emptying the receivables
-- Migration: left every customer's available credit stale on the registers.
-- Migration: Before a TRUNCATE of contasareceber, the controle of every
-- Migration: customer the receivables belonged to is raised, as deleting them
-- Migration: row by row does, so that the customer is logged and sent again.
-- Like the row trigger of the receivables, this is not skipped for a session
-- marked as the register sync (see 0042): it keeps a customer's data right,
-- it is no change log.
CREATE OR REPLACE FUNCTION atualiza_controle_cliente_truncate()
  RETURNS trigger AS
$BODY$
BEGIN
    UPDATE cliente SET controle = COALESCE(controle, 0) + 1
     WHERE codcliente IN (SELECT codcliente FROM contasareceber WHERE codcliente IS NOT NULL);
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

DROP TRIGGER IF EXISTS tg_contasareceber_controlecliente_truncate ON contasareceber;

CREATE TRIGGER tg_contasareceber_controlecliente_truncate
  BEFORE TRUNCATE
  ON contasareceber
  FOR EACH STATEMENT
  EXECUTE PROCEDURE atualiza_controle_cliente_truncate();

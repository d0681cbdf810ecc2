-- Migration: the central database refuses a second central copy of one
-- Migration: terminal row: a unique index per imported table on the terminal
-- Migration: row's origin (pdv_codcaixa, pdv_codigo) where both are set.
-- Migration: Copies doubled before this version (a match key holding NULL
-- Migration: found no row, so a repeated delivery appended another) would
-- Migration: keep the index from being built: in each group the copy with the
-- Migration: lowest key stays the terminal row's copy, and every other copy
-- Migration: loses its pdv_codcaixa, keeping pdv_codigo. No row is deleted;
-- Migration: such a row is never matched again (neither by origin nor by
-- Migration: match key, which serves only rows without pdv_codigo), and the
-- Migration: store finds them with "pdv_codcaixa is null and pdv_codigo is not
-- Migration: null". Each table in one block, its writers held off meanwhile,
-- Migration: so no copy can slip in between.

DO $$
BEGIN
    LOCK TABLE movimentoacumulado IN SHARE ROW EXCLUSIVE MODE;
    UPDATE movimentoacumulado SET pdv_codcaixa = NULL WHERE codmovimentoacumulado IN (
        SELECT codmovimentoacumulado FROM (
            SELECT codmovimentoacumulado, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codmovimentoacumulado) AS copia
              FROM movimentoacumulado WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_movimentoacumulado_origem_pdv ON movimentoacumulado (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE operadordecaixa IN SHARE ROW EXCLUSIVE MODE;
    UPDATE operadordecaixa SET pdv_codcaixa = NULL WHERE codoperadordecaixa IN (
        SELECT codoperadordecaixa FROM (
            SELECT codoperadordecaixa, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codoperadordecaixa) AS copia
              FROM operadordecaixa WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_operadordecaixa_origem_pdv ON operadordecaixa (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE venda IN SHARE ROW EXCLUSIVE MODE;
    UPDATE venda SET pdv_codcaixa = NULL WHERE codvenda IN (
        SELECT codvenda FROM (
            SELECT codvenda, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codvenda) AS copia
              FROM venda WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_venda_origem_pdv ON venda (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE produtovenda IN SHARE ROW EXCLUSIVE MODE;
    UPDATE produtovenda SET pdv_codcaixa = NULL WHERE sequencia IN (
        SELECT sequencia FROM (
            SELECT sequencia, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY sequencia) AS copia
              FROM produtovenda WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_produtovenda_origem_pdv ON produtovenda (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE nfce IN SHARE ROW EXCLUSIVE MODE;
    UPDATE nfce SET pdv_codcaixa = NULL WHERE codnfce IN (
        SELECT codnfce FROM (
            SELECT codnfce, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codnfce) AS copia
              FROM nfce WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_nfce_origem_pdv ON nfce (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE xmlvenda IN SHARE ROW EXCLUSIVE MODE;
    UPDATE xmlvenda SET pdv_codcaixa = NULL WHERE codxmlvenda IN (
        SELECT codxmlvenda FROM (
            SELECT codxmlvenda, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codxmlvenda) AS copia
              FROM xmlvenda WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_xmlvenda_origem_pdv ON xmlvenda (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE pgtomovimentoecf IN SHARE ROW EXCLUSIVE MODE;
    UPDATE pgtomovimentoecf SET pdv_codcaixa = NULL WHERE codpgtomovimentoecf IN (
        SELECT codpgtomovimentoecf FROM (
            SELECT codpgtomovimentoecf, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codpgtomovimentoecf) AS copia
              FROM pgtomovimentoecf WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_pgtomovimentoecf_origem_pdv ON pgtomovimentoecf (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE contasareceber IN SHARE ROW EXCLUSIVE MODE;
    UPDATE contasareceber SET pdv_codcaixa = NULL WHERE codcontasareceber IN (
        SELECT codcontasareceber FROM (
            SELECT codcontasareceber, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codcontasareceber) AS copia
              FROM contasareceber WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_contasareceber_origem_pdv ON contasareceber (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE cheque IN SHARE ROW EXCLUSIVE MODE;
    UPDATE cheque SET pdv_codcaixa = NULL WHERE codcheque IN (
        SELECT codcheque FROM (
            SELECT codcheque, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codcheque) AS copia
              FROM cheque WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_cheque_origem_pdv ON cheque (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE livrocaixa IN SHARE ROW EXCLUSIVE MODE;
    UPDATE livrocaixa SET pdv_codcaixa = NULL WHERE codlivrocaixa IN (
        SELECT codlivrocaixa FROM (
            SELECT codlivrocaixa, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY codlivrocaixa) AS copia
              FROM livrocaixa WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_livrocaixa_origem_pdv ON livrocaixa (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

DO $$
BEGIN
    LOCK TABLE logst IN SHARE ROW EXCLUSIVE MODE;
    UPDATE logst SET pdv_codcaixa = NULL WHERE id IN (
        SELECT id FROM (
            SELECT id, row_number() OVER (PARTITION BY pdv_codcaixa, pdv_codigo ORDER BY id) AS copia
              FROM logst WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL) c
         WHERE c.copia > 1);
    CREATE UNIQUE INDEX IF NOT EXISTS uk_logst_origem_pdv ON logst (pdv_codcaixa, pdv_codigo)
        WHERE pdv_codcaixa IS NOT NULL AND pdv_codigo IS NOT NULL;
END $$;

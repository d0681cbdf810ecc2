-- Migration: every table that the import fills from the terminals records
-- Migration: which terminal row a central row came from: the terminal's
-- Migration: codcaixa and the terminal's own key of the row. The import
-- Migration: matches on them as well, so a repeated delivery finds its row
-- Migration: again and two terminal rows never become one central row. Rows
-- Migration: imported before this version keep both columns NULL.
ALTER TABLE movimentoacumulado ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE movimentoacumulado ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE operadordecaixa ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE operadordecaixa ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE venda ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE venda ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE produtovenda ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE produtovenda ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE nfce ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE nfce ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE xmlvenda ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE xmlvenda ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE pgtomovimentoecf ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE pgtomovimentoecf ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE contasareceber ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE contasareceber ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE cheque ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE cheque ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE livrocaixa ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE livrocaixa ADD COLUMN IF NOT EXISTS pdv_codigo integer;
ALTER TABLE logst ADD COLUMN IF NOT EXISTS pdv_codcaixa integer;
ALTER TABLE logst ADD COLUMN IF NOT EXISTS pdv_codigo integer;

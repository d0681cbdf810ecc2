-- Migration: sale columns for orders taken at the register and the sales
-- Migration: dashboard.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'venda' AND column_name = 'exportado') THEN
        ALTER TABLE venda ADD COLUMN exportado boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'venda' AND column_name = 'dashboard_uuid') THEN
        ALTER TABLE venda ADD COLUMN dashboard_uuid varchar(40);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'venda' AND column_name = 'obscomandos') THEN
        ALTER TABLE venda ADD COLUMN obscomandos text;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'venda' AND column_name = 'origem_pdv_pedido') THEN
        ALTER TABLE venda ADD COLUMN origem_pdv_pedido boolean DEFAULT false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                   WHERE table_name = 'venda' AND column_name = 'codvendaorigem') THEN
        ALTER TABLE venda ADD COLUMN codvendaorigem integer;
    END IF;
END $$;

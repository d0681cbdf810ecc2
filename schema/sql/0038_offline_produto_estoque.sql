-- Migration: the product change log also records when the entry was made and
-- Migration: the stock before and after, for support. The export reads only
-- Migration: codigo and deletado.
ALTER TABLE offline_produto ADD COLUMN IF NOT EXISTS datahorainsercao timestamp without time zone DEFAULT now();
ALTER TABLE offline_produto ADD COLUMN IF NOT EXISTS quantidade double precision;
ALTER TABLE offline_produto ADD COLUMN IF NOT EXISTS quantidadeanterior double precision;

CREATE OR REPLACE FUNCTION grava_offline_produto()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
        VALUES (NEW.codproduto, false, NEW.quantidade, NULL);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
        VALUES (OLD.codproduto, false, NEW.quantidade, OLD.quantidade);
        IF NEW.codproduto IS DISTINCT FROM OLD.codproduto THEN
            INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
            VALUES (NEW.codproduto, false, NEW.quantidade, OLD.quantidade);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_produto (codigo, deletado, quantidade, quantidadeanterior)
        VALUES (OLD.codproduto, true, NULL, OLD.quantidade);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

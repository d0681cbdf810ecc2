-- Migration: a product deleted and created again under the same code (in one
-- Migration: transaction, or its code changed away and back) reaches the
-- Migration: registers as a deletion, which removes its barcodes, compositions
-- Migration: and promotion items there. Those rows never changed centrally, so
-- Migration: nothing sent them again and the product could no longer be
-- Migration: scanned. When a product code appears (an insert, or the new code
-- Migration: of a code change) its existing barcodes, compositions (as origin
-- Migration: or final product) and promotion items are logged as changed; the
-- Migration: same for the items of a promotion whose code appears.
-- Migration: A session marked as the register sync is not logged (see 0042).
CREATE OR REPLACE FUNCTION grava_offline_vinculos_produto()
  RETURNS trigger AS
$BODY$
DECLARE
    codigos integer[];
BEGIN
    -- Inserts are handled per statement: a bulk load of products looks its
    -- dependents up once instead of three times per row.
    IF TG_LEVEL = 'STATEMENT' THEN
        codigos := ARRAY(SELECT codproduto FROM produtos_novos);
    ELSE
        codigos := ARRAY[NEW.codproduto];
    END IF;
    INSERT INTO offline_codigobarra (codigo, deletado)
        SELECT codcodigobarra, false FROM codigobarra WHERE codproduto = ANY (codigos) ORDER BY 1;
    INSERT INTO offline_produtoorigemfinal (codigo, deletado)
        SELECT id, false FROM produtoorigemfinal
         WHERE codprodutoorigem = ANY (codigos) OR codprodutofinal = ANY (codigos) ORDER BY 1;
    INSERT INTO offline_promocaoproduto (codigo, deletado)
        SELECT id, false FROM promocaoproduto WHERE codproduto = ANY (codigos) ORDER BY 1;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE OR REPLACE FUNCTION grava_offline_itens_promocao()
  RETURNS trigger AS
$BODY$
DECLARE
    codigos integer[];
BEGIN
    IF TG_LEVEL = 'STATEMENT' THEN
        codigos := ARRAY(SELECT codpromocao FROM promocoes_novas);
    ELSE
        codigos := ARRAY[NEW.codpromocao];
    END IF;
    INSERT INTO offline_promocaoproduto (codigo, deletado)
        SELECT id, false FROM promocaoproduto WHERE codpromocao = ANY (codigos) ORDER BY 1;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

-- A code change is a row trigger whose condition compares the old code, so an
-- update that keeps the code costs no call at all.
DO $$
DECLARE
    g record;
    marca constant text := 'current_setting(''quorvante.sincronizacao'', true) IS DISTINCT FROM ''on''';
BEGIN
    FOR g IN
        SELECT * FROM (VALUES
            ('produto', 'codproduto', 'produtos_novos', 'tg_offline_produto_vinculos', 'grava_offline_vinculos_produto'),
            ('promocao', 'codpromocao', 'promocoes_novas', 'tg_offline_promocao_itens', 'grava_offline_itens_promocao')
        ) AS v (tabela, chave, novas, gatilho, funcao)
    LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', g.gatilho || '_insert', g.tabela);
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS %I'
                       ' FOR EACH STATEMENT WHEN (%s) EXECUTE PROCEDURE %I()',
                       g.gatilho || '_insert', g.tabela, g.novas, marca, g.funcao);
        EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', g.gatilho || '_chave', g.tabela);
        EXECUTE format('CREATE TRIGGER %I AFTER UPDATE OF %I ON %I FOR EACH ROW'
                       ' WHEN (NEW.%I IS DISTINCT FROM OLD.%I AND %s) EXECUTE PROCEDURE %I()',
                       g.gatilho || '_chave', g.chave, g.tabela, g.chave, g.chave, marca, g.funcao);
    END LOOP;
END
$$;

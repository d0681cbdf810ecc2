-- Migration: two mends of the change logs, table by table.
-- Migration:
-- Migration: TRUNCATE fires no row trigger, so a table emptied with it and
-- Migration: loaded again left every register with the old rows (old promotion
-- Migration: prices, old barcode links, stale credit). Before a TRUNCATE, each
-- Migration: table with a change log logs every key it still holds as deleted;
-- Migration: the rows of a reload are logged by the row triggers as usual.
-- Migration:
-- Migration: The program's own writes on a register database are not logged
-- Migration: in that register's change logs. Nothing reads a register's change
-- Migration: logs, and logging every row of a load made it about three times
-- Migration: slower and grew the register's disk use with every reload. The
-- Migration: program's register connections mark their session with
-- Migration:     SET quorvante.sincronizacao = 'on'
-- Migration: (or the connection option -c quorvante.sincronizacao=on), and the
-- Migration: change-log triggers do not fire for a marked session. Only the
-- Migration: value 'on' marks a session.
-- Migration: Only the register connections set the mark. No session on the
-- Migration: central database may ever carry it: the back office and the
-- Migration: import write there, and their changes must reach every register.
-- Migration: Every other writer of a register database (its own sales program,
-- Migration: a person in psql) is logged as before.
CREATE OR REPLACE FUNCTION grava_offline_truncate()
  RETURNS trigger AS
$BODY$
BEGIN
    -- Arguments: the change log, the table's key column.
    EXECUTE format('INSERT INTO %I (codigo, deletado) SELECT %I, true FROM %I.%I ORDER BY 1',
                   TG_ARGV[0], TG_ARGV[1], TG_TABLE_SCHEMA, TG_TABLE_NAME);
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

-- Every trigger is dropped and created again inside this one block, so that
-- no write of another session falls between the two. The row trigger of a log
-- is tg_<log> running grava_<log>().
DO $$
DECLARE
    g record;
    marca constant text := 'current_setting(''quorvante.sincronizacao'', true) IS DISTINCT FROM ''on''';
BEGIN
    FOR g IN
        SELECT * FROM (VALUES
            ('configuracao', 'offline_configuracao', 'codconfiguracao'),
            ('configuracao2', 'offline_configuracao2', 'codconfiguracao'),
            ('configuracaonfce', 'offline_configuracaonfce', 'codconfiguracao'),
            ('funcionario', 'offline_funcionario', 'codfuncionario'),
            ('modeloserie', 'offline_modeloserie', 'codmodeloserie'),
            ('caixa', 'offline_caixa', 'codcaixa'),
            ('regimetributario', 'offline_regimetributario', 'codregime'),
            ('emitente', 'offline_emitente', 'codemitente'),
            ('cliente', 'offline_cliente', 'codcliente'),
            ('planoconta', 'offline_planoconta', 'codplanoconta'),
            ('formapagamento', 'offline_formapagamento', 'codformapagamento'),
            ('cfop', 'offline_cfop', 'codcfop'),
            ('aliquotaecf', 'offline_aliquotaecf', 'codaliquotaecf'),
            ('setor', 'offline_setor', 'codsetor'),
            ('grupo', 'offline_grupo', 'codgrupo'),
            ('produto', 'offline_produto', 'codproduto'),
            ('codigobarra', 'offline_codigobarra', 'codcodigobarra'),
            ('produtoorigemfinal', 'offline_produtoorigemfinal', 'id'),
            ('promocao', 'offline_promocao', 'codpromocao'),
            ('promocaoproduto', 'offline_promocaoproduto', 'id'),
            ('configuracaocorcaixa', 'offline_corcaixa', 'codconfiguracaocorcaixa'),
            ('config_scanntech', 'offline_config_scanntech', 'id'),
            ('promocaoscanntech', 'offline_promocaoscanntech', 'id'),
            ('rt_cst', 'offline_rt_cst', 'id'),
            ('rt_cclasstrib', 'offline_rt_cclasstrib', 'id')
        ) AS v (tabela, log, chave)
    LOOP
        -- A table, log or function this database lacks leaves nothing to mend.
        CONTINUE WHEN to_regclass(g.tabela) IS NULL OR to_regclass(g.log) IS NULL
                   OR to_regproc('grava_' || g.log) IS NULL;
        EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', 'tg_' || g.log, g.tabela);
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT OR UPDATE OR DELETE ON %I FOR EACH ROW'
                       ' WHEN (%s) EXECUTE PROCEDURE %I()',
                       'tg_' || g.log, g.tabela, marca, 'grava_' || g.log);
        EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', 'tg_' || g.log || '_truncate', g.tabela);
        EXECUTE format('CREATE TRIGGER %I BEFORE TRUNCATE ON %I FOR EACH STATEMENT'
                       ' WHEN (%s) EXECUTE PROCEDURE grava_offline_truncate(%L, %L)',
                       'tg_' || g.log || '_truncate', g.tabela, marca, g.log, g.chave);
    END LOOP;
END
$$;

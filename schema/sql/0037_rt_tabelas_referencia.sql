-- Migration: first rows of the tax-reform code tables, so that products can
-- Migration: be classified before the full tables are loaded. Existing codes
-- Migration: are left alone.
INSERT INTO rt_cst (cst, descricaocst, indibscbs, indredbc, indredaliq, indtransfcred,
                    inddif, indajustecompet, indibscbsmono, indcredpresibszfm,
                    publicacao, iniciovigencia, fimvigencia)
SELECT v.cst, v.descricao, v.ibscbs, false, v.redaliq, v.transfcred,
       v.dif, v.ajuste, v.mono, false,
       DATE '2025-01-16', DATE '2026-01-01', NULL
FROM (VALUES
    ('000', 'Tributação integral',                         true,  false, false, false, false, false),
    ('010', 'Tributação com alíquotas uniformes',          true,  false, false, false, false, false),
    ('200', 'Alíquota reduzida',                           true,  true,  false, false, false, false),
    ('400', 'Isenção',                                     false, false, false, false, false, false),
    ('410', 'Imunidade e não incidência',                  false, false, false, false, false, false),
    ('510', 'Diferimento',                                 true,  false, false, true,  false, false),
    ('620', 'Tributação monofásica',                       false, false, false, false, false, true),
    ('800', 'Transferência de crédito',                    false, false, true,  false, false, false),
    ('810', 'Ajustes',                                     false, false, false, false, true,  false)
) AS v (cst, descricao, ibscbs, redaliq, transfcred, dif, ajuste, mono)
WHERE NOT EXISTS (SELECT 1 FROM rt_cst r WHERE r.cst = v.cst);

INSERT INTO rt_cclasstrib (cst, cclasstrib, descricaoclasstrib, predibs, predcbs,
                           indtribregular, indcredpresoper, indestornocred,
                           monofasiasujeitaretencao, monofasiaretidaant,
                           monofasiadiferimento, monofasiapadrao,
                           publicacao, iniciovigencia, fimvigencia, tipoaliquota,
                           indnfe, indnfce, anexo, link)
SELECT v.cst, v.cclasstrib, v.descricao, v.predibs, v.predcbs,
       false, false, false, false, false, false, v.monopadrao,
       DATE '2025-01-16', DATE '2026-01-01', NULL, v.tipoaliquota,
       true, true, v.anexo, NULL
FROM (VALUES
    ('000', '000001', 'Situações tributadas integralmente pelo IBS e pela CBS', 0::double precision, 0::double precision, 'Padrão', false, NULL::integer),
    ('200', '200003', 'Produtos da Cesta Básica Nacional de Alimentos', 100, 100, 'Padrão', false, 1),
    ('620', '620001', 'Tributação monofásica sobre combustíveis', 0, 0, 'Uniforme nacional (referência)', true, NULL)
) AS v (cst, cclasstrib, descricao, predibs, predcbs, tipoaliquota, monopadrao, anexo)
WHERE NOT EXISTS (SELECT 1 FROM rt_cclasstrib r WHERE r.cclasstrib = v.cclasstrib);

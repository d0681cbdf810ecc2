-- Migration: first NCM rows for a new store (the codes its demo catalogue
-- Migration: uses). The full table is loaded by the store system. Rows that
-- Migration: exist already are left alone.
INSERT INTO ncm (ncm, descricao, cest, codatividade, aliquotaprev, codreceita)
SELECT v.ncm, v.descricao, NULL, NULL, 0, NULL
FROM (VALUES
    ('04011010', 'Leite UHT (Ultra High Temperature)'),
    ('09012100', 'Café torrado, não descafeinado'),
    ('10063021', 'Arroz semibranqueado ou branqueado, parboilizado, polido ou brunido'),
    ('15079011', 'Óleo de soja refinado, em recipientes com capacidade inferior ou igual a 5 l'),
    ('17019900', 'Outros açúcares de cana ou de beterraba, no estado sólido'),
    ('19053100', 'Bolachas e biscoitos, adicionados de edulcorante'),
    ('22011000', 'Águas minerais e águas gaseificadas'),
    ('22021000', 'Águas, incluindo as minerais e as gaseificadas, adicionadas de açúcar ou de outros edulcorantes ou aromatizadas'),
    ('22030000', 'Cervejas de malte'),
    ('24022000', 'Cigarros que contenham tabaco'),
    ('33051000', 'Xampus'),
    ('34011190', 'Outros sabões, produtos e preparações orgânicos tensoativos, em barras, pedaços ou figuras moldados'),
    ('48181000', 'Papel higiênico')
) AS v (ncm, descricao)
WHERE NOT EXISTS (SELECT 1 FROM ncm n WHERE n.ncm = v.ncm);

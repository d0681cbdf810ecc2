/*
 * Writes the fixed tax tables that products point at: operation codes with their fiscal-printer
 * rates, the catalogue's NCM codes, and tax-reform CST and classification codes.
 * gravaCfopEAliquotas inserts unconditionally and returns the keys of the two codes sales use.
 * gravaNcms and gravaReformaTributaria insert a row only where its code is missing, so they can
 * run against tables that already hold data.
 */
#include "sample/LojaFiscal.h"

#include "sample/Apoio.h"
#include "sample/LojaApoio.h"
#include "sample/TextosExemplo.h"

#include "db/Connection.h"
#include "db/Result.h"

#include <vector>

namespace qv::sample::loja {

// The order of the cfops array matters: the rates refer to its entries by index, and the result
// takes its first two entries.
CfopsLoja gravaCfopEAliquotas(db::Connection& c) {
    struct Cfop {
        const char* cfop;
        const char* descricao;
    };
    static const Cfop cfops[] = {
        {"5102", "Venda de mercadoria adquirida ou recebida de terceiros"},
        {"5405", "Venda de mercadoria adquirida ou recebida de terceiros em operação com "
                 "mercadoria sujeita "
                 "ao regime de substituição tributária, na condição de contribuinte substituído"},
        {"5101", "Venda de produção do estabelecimento"},
        {"5929",
         "Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação ou "
         "prestação também registrada em equipamento Emissor de Cupom Fiscal - ECF"},
        {"5949", "Outra saída de mercadoria ou prestação de serviço não especificado"},
    };
    // codigos[i] receives the generated key of cfops[i], because the inserts run and return their
    // keys in array order.
    std::vector<qint64> codigos;
    for (const Cfop& f : cfops)
        codigos.push_back(primeiroValor(
            c,
            QStringLiteral("insert into cfop (cfop, descricao) values (:c, :d) "
                           "returning codcfop"),
            {{QStringLiteral("c"), u8(f.cfop)}, {QStringLiteral("d"), u8(f.descricao)}}));

    struct Aliquota {
        int cfop;
        double aliquota;
        const char* indice;
        const char* descricao;
    };
    // The cfop field is an index into codigos. For example, the F1 row has 1, so it gets the key
    // of the second code inserted, while every other rate gets the first.
    static const Aliquota aliquotas[] = {
        {0, 18, "T01", "ICMS 18%"}, {0, 12, "T02", "ICMS 12%"},
        {0, 7, "T03", "ICMS 7%"},   {1, 0, "F1", "SUBSTITUIÇÃO TRIBUTÁRIA"},
        {0, 0, "I1", "ISENTO"},     {0, 0, "N1", "NÃO INCIDÊNCIA"},
    };
    for (const Aliquota& x : aliquotas)
        c.executa(QStringLiteral("insert into aliquotaecf (codcfop, aliquota, indice, descricao) "
                                 "values (:c, :a, :i, :d)"),
                  {{QStringLiteral("c"), codigos[size_t(x.cfop)]},
                   {QStringLiteral("a"), x.aliquota},
                   {QStringLiteral("i"), u8(x.indice)},
                   {QStringLiteral("d"), u8(x.descricao)}});
    // Reordering the cfops array would change which codes the products are sold under.
    return {codigos[0], codigos[1]};
}

// A code already in the table is skipped by the not exists guard, so afetadas gives 0 for it. The
// sum therefore counts only new rows; for example, 3 when 3 of 10 codes were absent. The cast
// gives :n one type both in the select list and in the comparison.
int gravaNcms(db::Connection& c) {
    int novos = 0;
    for (const NcmExemplo& n : ncmsExemplo()) {
        const db::Result r = c.executa(
            QStringLiteral(
                "insert into ncm (ncm, descricao, aliquotaprev) select :n::varchar, :d, 0 "
                "where not exists (select 1 from ncm where ncm = :n::varchar)"),
            {{QStringLiteral("n"), n.ncm}, {QStringLiteral("d"), n.descricao}});
        novos += int(r.afetadas());
    }
    return novos;
}

// Both loops insert only codes the tables lack, checked by cst in rt_cst and by cclasstrib in
// rt_cclasstrib, so existing rows keep their descriptions.
void gravaReformaTributaria(db::Connection& c) {
    struct Cst {
        const char* cst;
        const char* descricao;
        bool ibscbs;
        bool redaliq;
    };
    static const Cst csts[] = {
        {"011", "Tributação com alíquotas uniformes reduzidas", true, true},
        {"220", "Alíquota fixa", true, false},
        {"550", "Suspensão", false, false},
        {"830", "Exclusão da base de cálculo", true, false},
    };
    for (const Cst& x : csts)
        c.executa(
            QStringLiteral("insert into rt_cst (cst, descricaocst, indibscbs, indredaliq, "
                           "publicacao, iniciovigencia) "
                           "select :c::varchar, :d, :i, :r, date '2025-01-16', date '2026-01-01' "
                           "where not exists (select 1 from rt_cst where cst = :c::varchar)"),
            {{QStringLiteral("c"), u8(x.cst)},
             {QStringLiteral("d"), u8(x.descricao)},
             {QStringLiteral("i"), x.ibscbs},
             {QStringLiteral("r"), x.redaliq}});

    // reducao goes through the single parameter p into both predibs and predcbs, so each
    // classification has the same reduction for both; for example, 60 lands in both columns.
    struct Classe {
        const char* cst;
        const char* classe;
        const char* descricao;
        double reducao;
    };
    static const Classe classes[] = {
        {"000", "000002",
         "Exploração de via, observado o art. 11 da Lei Complementar nº 214, de 2025", 0},
        {"200", "200034", "Fornecimento de produtos hortícolas, frutas e ovos", 100},
        {"200", "200035", "Fornecimento de alimentos destinados ao consumo humano", 60},
        {"410", "410999", "Operações não onerosas sem previsão de tributação", 0},
    };
    for (const Classe& x : classes)
        c.executa(
            QStringLiteral(
                "insert into rt_cclasstrib (cst, cclasstrib, descricaoclasstrib, predibs, predcbs, "
                "indtribregular, publicacao, iniciovigencia, tipoaliquota, indnfe, indnfce) "
                "select :c, :k::varchar, :d, :p::float8, :p::float8, false, date '2025-01-16', "
                "date '2026-01-01', 'Padrão', "
                "true, true where not exists (select 1 from rt_cclasstrib where cclasstrib = "
                ":k::varchar)"),
            {{QStringLiteral("c"), u8(x.cst)},
             {QStringLiteral("k"), u8(x.classe)},
             {QStringLiteral("d"), u8(x.descricao)},
             {QStringLiteral("p"), x.reducao}});
}

} // namespace qv::sample::loja

#include "conferencia/ItensConferidos.h"

namespace qv {

namespace {

// The statuses of a cancelled or voided fiscal receipt, as the import reads them.
const QString kCancelados =
    QStringLiteral("('Cancelada', 'Inutilizada', 'Cancelado', 'Contingência Inut.')");

// A sale is counted on the day of its own date; its payments on the same day,
// so that sales and payments of one day line up.
const QString kVendaEntregue = QStringLiteral("coalesce(v.sincronizado, false)");
// A session is delivered once it was closed and flagged; its copy made while
// open is still waiting.
const QString kSessaoEntregue =
    QStringLiteral("(coalesce(m.exportado, false) and m.datafinal is not null)");

const QString kChaveVenda = QStringLiteral("(v.codmodeloserie || '/' || v.numeronf)");
const QString kChaveSessao = QStringLiteral("to_char(m.datainicial, 'YYYYMMDDHH24MISSUS')");

// A central row is this terminal's when it says so, or, copied before the
// origin columns existed, by its own codcaixa.
QString doCaixa(const QString& alias) {
    return QStringLiteral("coalesce(%1.pdv_codcaixa, %1.codcaixa) = cast(:codcaixa as integer)")
        .arg(alias);
}

QString naoPendente(const QString& alias, const QString& chave) {
    return QStringLiteral(
               "not coalesce(case when %1.pdv_codigo is not null then %1.pdv_codigo = "
               "any(cast(:pendentes "
               "as integer[])) else %2 = any(cast(:chavespendentes as text[])) end, false)")
        .arg(alias, chave);
}

QString vendaCentral() {
    return doCaixa(QStringLiteral("v")) + QStringLiteral(" and ") +
           naoPendente(QStringLiteral("v"), kChaveVenda);
}
QString sessaoCentral() {
    return doCaixa(QStringLiteral("m")) + QStringLiteral(" and ") +
           naoPendente(QStringLiteral("m"), kChaveSessao);
}

std::vector<ItemConferido> monta() {
    std::vector<ItemConferido> itens;
    itens.push_back(
        {QStringLiteral("vendas"),
         {},
         Pendentes::Vendas,
         Pendentes::Vendas,
         QStringLiteral(
             "select v.datahora::date as dia, ''::text as detalhe, %1 as entregue, v.valortotal "
             "as valor, v.codvenda as codigo, %2 as chave from venda v")
             .arg(kVendaEntregue, kChaveVenda),
         QStringLiteral(
             "select v.datahora::date as dia, ''::text as detalhe, v.valortotal as valor from "
             "venda v where %1")
             .arg(vendaCentral())});
    // The terminal's first receipt of a sale is the one the import delivers.
    itens.push_back(
        {QStringLiteral("cupons cancelados"),
         {},
         Pendentes::Nenhum,
         Pendentes::Vendas,
         QStringLiteral(
             "select v.datahora::date as dia, ''::text as detalhe, %1 as entregue, v.valortotal "
             "as valor, null::integer as codigo, null::text as chave from venda v where (select "
             "n.status from nfce n where n.codvenda = v.codvenda order by n.codnfce limit 1) "
             "in %2")
             .arg(kVendaEntregue, kCancelados),
         QStringLiteral(
             "select v.datahora::date as dia, ''::text as detalhe, v.valortotal as valor from "
             "venda v where %1 and exists (select 1 from nfce n where n.codvenda = v.codvenda "
             "and n.status in %2)")
             .arg(vendaCentral(), kCancelados)});
    itens.push_back(
        {QStringLiteral("pagamentos"), QStringLiteral("forma "), Pendentes::Nenhum,
         Pendentes::Vendas,
         QStringLiteral(
             "select v.datahora::date as dia, coalesce(p.codformapagamento::text, '') as "
             "detalhe, %1 as entregue, p.valor as valor, null::integer as codigo, null::text as "
             "chave from pgtomovimentoecf p left join venda v on v.codvenda = p.codvenda")
             .arg(kVendaEntregue),
         QStringLiteral(
             "select v.datahora::date as dia, coalesce(p.codformapagamento::text, '') as "
             "detalhe, p.valor as valor from pgtomovimentoecf p join venda v on v.codvenda = "
             "p.codvenda where %1")
             .arg(vendaCentral())});
    itens.push_back(
        {QStringLiteral("movimentos de caixa"),
         {},
         Pendentes::Sessoes,
         Pendentes::Sessoes,
         QStringLiteral(
             "select m.datainicial::date as dia, ''::text as detalhe, %1 as entregue, "
             "m.saldofinal as valor, m.codmovimentoacumulado as codigo, %2 as chave from "
             "movimentoacumulado m")
             .arg(kSessaoEntregue, kChaveSessao),
         QStringLiteral(
             "select m.datainicial::date as dia, ''::text as detalhe, m.saldofinal as valor "
             "from movimentoacumulado m where %1")
             .arg(sessaoCentral())});
    // Supplies and withdrawals travel with their closed session.
    itens.push_back(
        {QStringLiteral("suprimentos e sangrias"), QStringLiteral("tipo "), Pendentes::Nenhum,
         Pendentes::Sessoes,
         QStringLiteral(
             "select o.datahoraaberutra::date as dia, coalesce(o.tipo, '') as detalhe, %1 as "
             "entregue, o.valoroperacao as valor, null::integer as codigo, null::text as chave "
             "from operadordecaixa o left join movimentoacumulado m on m.codmovimentoacumulado "
             "= o.codmovimentoacumulado")
             .arg(kSessaoEntregue),
         QStringLiteral(
             "select o.datahoraaberutra::date as dia, coalesce(o.tipo, '') as detalhe, "
             "o.valoroperacao as valor from operadordecaixa o join movimentoacumulado m on "
             "m.codmovimentoacumulado = o.codmovimentoacumulado where %1")
             .arg(sessaoCentral())});
    return itens;
}

} // namespace

const std::vector<ItemConferido>& itensConferidos() {
    static const std::vector<ItemConferido> itens = monta();
    return itens;
}

} // namespace qv

/*
 * Runs a whole sample sales run on a terminal database in one transaction and reports its counts.
 * registra checks the options, reads the terminal's registers, and reserves keys for the sales and
 * sessions. It spreads the sales over sessions on consecutive days and flushes the batch. It then
 * resets the payment sequence, deducts sold stock and sets the cash register's state before
 * committing. ResumoVendas::texto formats the counts into one line.
 */
#include "sample/VendasTerminalExemplo.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/VendasCadastros.h"
#include "sample/VendasCopiaCadastros.h"
#include "sample/VendasLote.h"
#include "sample/VendasPontoDeVenda.h"
#include "sample/VendasRegistro.h"
#include "sample/VendasSessao.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transacao.h"

#include <algorithm>
#include <vector>

namespace qv::sample {

// %16 is empty unless a sale was left open.
QString ResumoVendas::texto() const {
    return u8("Caixa %1: %2 sessões (%3 fechadas), %4 vendas (%5 canceladas, %6 inutilizadas), %7 "
              "itens, "
              "%8 pagamentos, %9 contas a receber, %10 cheques, %11 XML, %12 suprimentos/sangrias, "
              "%13 lançamentos de caixa, NFC-e %14 a %15%16")
        .arg(codcaixa)
        .arg(sessoes)
        .arg(sessoesFechadas)
        .arg(vendas)
        .arg(canceladas)
        .arg(inutilizadas)
        .arg(itens)
        .arg(pagamentos)
        .arg(contasReceber)
        .arg(cheques)
        .arg(xmls)
        .arg(suprimentosSangrias)
        .arg(livroCaixa)
        .arg(primeiroNumeroNf)
        .arg(ultimoNumeroNf)
        .arg(vendaAberta > 0 ? u8(", venda %1 em aberto").arg(vendaAberta) : QString());
}

ResumoVendas VendasTerminalExemplo::registra(const OpcoesVendas& o) {
    using namespace vendas;
    // Zero sales is allowed; at least one session and one item per sale are required.
    if (o.vendas < 0 || o.itensPorVenda < 1 || o.sessoes < 1)
        throw db::UsageError(u8("Quantidades de vendas inválidas"));
    // Everything up to confirma, the bulk loads included, runs inside this transaction.
    db::Transacao transacao(terminal_);
    const CadastrosTerminal cadastros = leCadastros(terminal_, o.numeroCaixa, o.semente);
    // A later run on the same terminal continues with other sales.
    Registro r{
        terminal_, o,  cadastros, Aleatorio(o.semente).ramo(quint64(cadastros.primeiroNumero)),
        {},        {}, {},        cadastros.primeiroNumero};
    // Leaving a sale open forces the last session to stay open, even when fechaUltimaSessao is
    // set.
    const bool fechaUltima = o.fechaUltimaSessao && !o.deixaVendaAberta;
    // The extra key for the open sale ends up last in chavesVenda, where vendaAberta takes it.
    const int totalVendas = o.vendas + (o.deixaVendaAberta ? 1 : 0);
    r.chavesVenda =
        reservaChaves(terminal_, QStringLiteral("venda"), QStringLiteral("codvenda"), totalVendas);
    const std::vector<qint64> chavesSessao =
        reservaChaves(terminal_, QStringLiteral("movimentoacumulado"),
                      QStringLiteral("codmovimentoacumulado"), o.sessoes);
    r.resumo.primeiroNumeroNf = r.proximoNumero;
    PontoDeVenda pdv(r);
    int feitas = 0;
    qint64 sessaoAberta = 0;
    for (int s = 0; s < o.sessoes; ++s) {
        // Sales are spread as evenly as possible, with the earlier sessions taking the remainder:
        // 10 sales in 3 sessions give 4, 3 and 3.
        const int quantas = o.vendas / o.sessoes + (s < o.vendas % o.sessoes ? 1 : 0);
        const bool ultima = s == o.sessoes - 1;
        registraSessao(r, pdv, chavesSessao[size_t(s)], cadastros.dia.addDays(s), quantas, feitas,
                       ultima && !fechaUltima, ultima && o.deixaVendaAberta);
        feitas += quantas;
        if (ultima && !fechaUltima) sessaoAberta = chavesSessao[size_t(s)];
    }
    // The last flush must come before the sequence reset and the stock update, because both read
    // the loaded rows.
    descarrega(terminal_, r.lote);
    // ajusta reads the table's maximum key, so it only works once every payment row is inserted.
    pdv.ajustaSequencias();
    r.resumo.ultimoNumeroNf = r.proximoNumero - 1;

    // The terminal took the sold goods out of its own stock as it sold
    // them; cancelled items went back.
    if (!r.chavesVenda.empty()) {
        // The update sums, per product, only the lines that left stock and did not return. It
        // covers the key range from the smallest to the largest key reserved in this run.
        const auto [menor, maior] = std::minmax_element(r.chavesVenda.begin(), r.chavesVenda.end());
        terminal_.executa(
            QStringLiteral(
                "update produto p set quantidade = p.quantidade - x.q from (select codproduto, "
                "sum(quantidade) as q from produtovenda where codvenda between :a and :b and "
                "baixouestoque "
                "and not voltouestoque group by codproduto) x where p.codproduto = x.codproduto"),
            {{QStringLiteral("a"), *menor}, {QStringLiteral("b"), *maior}});
    }
    // With an open session, the cash register is Aberto and points at it; otherwise it is Livre
    // with a NULL session. codvenda is written as text, and is an empty string when no sale is
    // open.
    terminal_.executa(
        QStringLiteral("update caixa set codmovimentoacumulado = :m, operadoraberto = :aberto, "
                       "status = :status, codvenda = :venda where codcaixa = :c"),
        {{QStringLiteral("m"), sessaoAberta > 0 ? QVariant(sessaoAberta) : QVariant()},
         {QStringLiteral("aberto"), sessaoAberta > 0},
         {QStringLiteral("status"), sessaoAberta > 0 ? u8("Aberto") : u8("Livre")},
         {QStringLiteral("venda"),
          r.resumo.vendaAberta > 0 ? QString::number(r.resumo.vendaAberta) : QString(u8(""))},
         {QStringLiteral("c"), cadastros.codcaixa}});
    // The run becomes visible only here; the summary is completed only after the commit.
    transacao.confirma();
    r.resumo.codcaixa = cadastros.codcaixa;
    return r.resumo;
}

// Delegates to the free function in the vendas namespace.
long long VendasTerminalExemplo::copiaCadastros(db::Connection& central, db::Connection& terminal,
                                                qint64 codcaixa) {
    return vendas::copiaCadastros(central, terminal, codcaixa);
}

} // namespace qv::sample

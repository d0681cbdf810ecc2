/*
 * Implements Pagamentos. Each payment method writes one pgtomovimentoecf row through registra,
 * which takes its key from a block-reserved sequence, and then adds the rows that point at that
 * key. Cash may add a livrocaixa entry, store credit adds one contasareceber row per instalment,
 * and a cheque adds one cheque row. All rows go into the shared Lote, and the counts go into the
 * run summary.
 */
#include "sample/VendasPagamentos.h"

#include "sample/Apoio.h"
#include "sample/VendasRegistro.h"

#include <algorithm>
#include <cmath>

namespace qv::sample::vendas {

Pagamentos::Pagamentos(Registro& r)
    : r_(r),
      sequencia_(r.c, QStringLiteral("pgtomovimentoecf"), QStringLiteral("codpgtomovimentoecf")) {}

qint64 Pagamentos::registra(qint64 codVenda, qint64 codSessao, qint64 forma, const QDateTime& hora,
                            double valor, double troco) {
    // The key is taken before the row is queued, so callers can point dependent rows at it.
    const qint64 cod = sequencia_.proxima();
    r_.lote.pagamentos.push_back(
        {cod, codVenda, forma, codSessao, hora, dinheiro(valor), dinheiro(troco), false});
    ++r_.resumo.pagamentos;
    return cod;
}

double Pagamentos::emDinheiro(qint64 codVenda, qint64 codSessao, double valor,
                              const QDateTime& hora, int numero) {
    static const double notas[] = {0, 2, 5, 10, 20, 50, 100};
    // Index 0 means exact money. Otherwise the amount is rounded up to a multiple of the note:
    // 37.40 with a note of 20 gives ceil(1.87) × 20 = 40, so the change is 2.60. The 1e-9 keeps
    // 40.00 with a note of 20 at 40 when the division lands a hair above 2.
    const double nota = notas[r_.a.indice(7)];
    const double entregue =
        nota == 0 ? valor : std::max(valor, std::ceil(valor / nota - 1e-9) * nota);
    const double troco = dinheiro(entregue - valor);
    const qint64 pg =
        registra(codVenda, codSessao, r_.cadastros.dinheiro.cod, hora, entregue, troco);
    if (r_.opcoes.livroCaixa) {
        // The cash book is credited ("C") with the sale amount, not with the money handed over,
        // since the change went back out.
        r_.lote.livro.push_back({pg, r_.cadastros.codcaixa, hora, u8("VENDA NFC-E %1").arg(numero),
                                 QStringLiteral("C"), dinheiro(valor)});
        ++r_.resumo.livroCaixa;
    }
    return troco;
}

void Pagamentos::crediario(qint64 codVenda, qint64 codSessao, qint64 cliente, double total,
                           const QDateTime& hora, const QDate& dia, int numero) {
    const Forma& forma = r_.a.escolhe(r_.cadastros.prazo);
    const qint64 pg = registra(codVenda, codSessao, forma.cod, hora, total, 0);
    // Every instalment but the last is rounded; the last takes the remainder. A total of 100 in
    // three instalments gives 33.33, 33.33 and 33.34.
    const int parcelas = r_.a.inteiro(1, 3);
    const double parcela = dinheiro(total / parcelas);
    const qint64 plano = r_.cadastros.planoPrazo;
    for (int p = 1; p <= parcelas; ++p) {
        const double valor = p == parcelas ? dinheiro(total - parcela * (parcelas - 1)) : parcela;
        // codplanoconta is NULL unless planoPrazo is positive. The document reads
        // "numero-p/parcelas", and the p-th instalment falls due 30 × p days after the sale.
        r_.lote.receber.push_back({cliente, codVenda, pg, codSessao,
                                   plano > 0 ? QVariant(plano) : QVariant(),
                                   QStringLiteral("%1-%2/%3").arg(numero).arg(p).arg(parcelas), dia,
                                   dia.addDays(30 * p), valor, 0.0});
        ++r_.resumo.contasReceber;
    }
}

void Pagamentos::cheque(qint64 codVenda, qint64 codSessao, qint64 cliente, double total,
                        const QDateTime& hora, const QDate& dia) {
    const qint64 pg = registra(codVenda, codSessao, r_.cadastros.cheque.cod, hora, total, 0);
    // Six digits become five, a hyphen and the last one, so "123456" becomes "12345-6". The
    // account digits are drawn before the row's other draws.
    const QString conta = r_.a.digitos(6);
    static const char* const bancos[] = {"001", "033", "104", "237", "341"};
    // The braced list evaluates left to right, so the bank, agency, cheque number and post-dating
    // draws happen in that order. A cheque is post-dated 30 days with a 30% chance.
    r_.lote.cheques.push_back({codVenda, pg, cliente, u8(bancos[r_.a.indice(5)]), r_.a.digitos(4),
                               conta.left(5) + QLatin1Char('-') + conta.right(1), r_.a.digitos(6),
                               dia.addDays(r_.a.chance(0.3) ? 30 : 0), total});
    ++r_.resumo.cheques;
}

} // namespace qv::sample::vendas

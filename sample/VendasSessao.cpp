/*
 * Writes one cash session: an operator and supervisor, the opening float as a Suprimento, and the
 * sales through PontoDeVenda. The drawer's cash is tracked in gaveta, with Sangria withdrawals
 * when it passes 600, and an optional closing withdrawal. Operation rows are queued as they
 * happen, but the movimentoacumulado row is queued only at the end, once the final balance is
 * known. The batch is flushed mid-session whenever it holds 2000 sales.
 */
#include "sample/VendasSessao.h"

#include "sample/Apoio.h"
#include "sample/VendasPontoDeVenda.h"
#include "sample/VendasRegistro.h"

#include <algorithm>
#include <cmath>

namespace qv::sample::vendas {

void registraSessao(Registro& r, PontoDeVenda& pdv, qint64 codSessao, const QDate& dia, int quantas,
                    int feitasAntes, bool deixaAberta, bool vendaEmAndamento) {
    Aleatorio& a = r.a;
    const CadastrosTerminal& k = r.cadastros;
    const Funcionario& operador = a.escolhe(k.operadores);
    const Funcionario& supervisor = a.escolhe(k.supervisores);
    // The session opens at 07:00 plus up to 30 minutes; the float is posted a minute later.
    const QDateTime inicio = momento(dia, QTime(7, 0)).addSecs(a.inteiro(0, 1800));
    static const double fundos[] = {100, 150, 200};
    const double saldoInicial = fundos[a.indice(3)];
    double gaveta = saldoInicial;

    // Each operation row lasts 30 seconds. Only a Sangria names the supervisor as the one who
    // authorised it.
    auto operacao = [&](const QDateTime& quando, const char* tipo, const QString& motivo,
                        double valor, bool fechamento) {
        r.lote.operacoes.push_back(
            {operador.cod, quando, quando.addSecs(30), u8(tipo), k.dinheiro.cod, motivo,
             dinheiro(valor), false, false, k.codcaixa,
             QString::fromLatin1(tipo) == QLatin1String("Sangria") ? QVariant(supervisor.cod)
                                                                   : QVariant(),
             true, false, codSessao, fechamento});
        ++r.resumo.suprimentosSangrias;
    };
    operacao(inicio.addSecs(60), "Suprimento", u8("FUNDO DE TROCO"), saldoInicial, false);

    // A session fits in one business day however many sales it holds, so
    // that the next day's session starts after it closed.
    const int media = std::max(2, std::min(240, 12 * 3600 / std::max(1, quantas)));
    QDateTime agora = inicio.addSecs(300);
    for (int i = 0; i < quantas; ++i) {
        agora = agora.addSecs(a.inteiro(media / 2, media * 3 / 2));
        gaveta += pdv.venda(codSessao, operador.cod, agora, feitasAntes + i);
        if (gaveta > 600) {
            agora = agora.addSecs(30);
            // The withdrawal is the largest multiple of 50 that leaves at least 150. From 612.30,
            // floor(462.30 / 50) × 50 = 450 is taken, leaving 162.30.
            const double retirada = std::floor((gaveta - 150) / 50) * 50;
            operacao(agora, "Sangria", u8("SANGRIA PARA O COFRE"), retirada, false);
            gaveta -= retirada;
        }
        // tamanho counts only queued sales, so this bounds memory by sales while the other lists
        // grow alongside them.
        if (r.lote.tamanho() >= 2000) descarrega(r.c, r.lote);
    }
    if (vendaEmAndamento)
        pdv.vendaAberta(codSessao, operador.cod, agora.addSecs(a.inteiro(60, 300)));

    const QDateTime fim = agora.addSecs(900);
    // Closing takes everything in the drawer and is flagged as fechamento. An open session instead
    // gets a NULL end and a zero final balance.
    if (!deixaAberta)
        operacao(fim.addSecs(-60), "Sangria", u8("FECHAMENTO DE CAIXA"), gaveta, true);
    r.lote.sessoes.push_back({codSessao, k.codcaixa, operador.cod, inicio,
                              deixaAberta ? QVariant() : QVariant(fim), saldoInicial,
                              deixaAberta ? 0.0 : dinheiro(gaveta), supervisor.cod, false, false});
    ++r.resumo.sessoes;
    if (!deixaAberta) ++r.resumo.sessoesFechadas;
}

} // namespace qv::sample::vendas

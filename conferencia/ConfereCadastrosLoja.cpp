/*
 * Runs the master-data check over every terminal of the central list. When given a repair log, it
 * first takes the central cycle lock, so all checks and repairs of the run happen under it. The
 * list is opened in a read snapshot, then percorreCaixas visits each terminal, comparing it and,
 * when asked, repairing it.
 */
#include "conferencia/ConfereCadastrosLoja.h"

#include "conferencia/ConfereLoja.h"
#include "connections/Configuracoes.h"
#include "connections/ParametrosConexao.h"
#include "connections/TravaCentral.h"
#include "db/Connection.h"
#include "platform/Erro.h"

#include <memory>

namespace qv {

namespace {

// Empty when the lock is held; otherwise why the run stops.
QString adquireTrava(TravaCentral& trava, const Configuracoes& configuracoes) {
    // The wait is capped at esperaTravaCicloMs. Any result other than Obtida stops the run, naming
    // the holder when the lock reports one.
    TravaCentral::Espera espera;
    espera.limite = std::chrono::milliseconds(configuracoes.esperaTravaCicloMs);
    if (trava.adquire(espera) == TravaCentral::Resultado::Obtida) return {};
    return QStringLiteral("Outra cópia do programa está com um ciclo em andamento no banco "
                          "central%1: nada foi "
                          "conferido nem reparado.")
        .arg(trava.detentor().isEmpty() ? QString()
                                        : QStringLiteral(" (%1)").arg(trava.detentor()));
}

} // namespace

int ResultadoCadastros::codigoSaida() const {
    // Aguardando tables leave the exit code at 0. Difere, Erro and unreached terminals make it 1.
    if (!erroCentral.isEmpty()) return 1;
    for (const ConferenciaCadastrosCaixa& c : caixas)
        if (!c.conferido() || c.contagem(SituacaoCadastro::Difere) > 0 ||
            c.contagem(SituacaoCadastro::Erro) > 0)
            return 1;
    return 0;
}

ResultadoCadastros confereCadastrosLoja(const Configuracoes& configuracoes, LogArquivo* reparo) {
    ResultadoCadastros resultado;
    db::Connection central(QStringLiteral("ZConnection1"));
    // Declared outside the try and kept until return, so the lock object lives through every
    // terminal's repair.
    std::unique_ptr<TravaCentral> trava;
    TListaCaixa caixas(central);
    try {
        const db::ConnectionParams parametros = parametrosCentral(configuracoes);
        if (reparo) {
            // Only a repair run takes the lock, and it does so before the list is read.
            trava = std::make_unique<TravaCentral>(parametros, TravaCentral::Recurso::Ciclos);
            resultado.erroCentral = adquireTrava(*trava, configuracoes);
            if (!resultado.erroCentral.isEmpty()) return resultado;
        }
        abreListaConferencia(central, parametros, caixas);
    } catch (const std::exception& e) {
        resultado.erroCentral = mensagemDe(e).trimmed();
        return resultado;
    }
    percorreCaixas(configuracoes, caixas, resultado.caixas,
                   [&](db::Connection& terminal, const TRegistroCaixa& caixa) {
                       ConferenciaCadastrosCaixa conferencia = confereCadastrosCaixa(
                           terminal, central, caixa, configuracoes.esperaRecomparacaoMs);
                       if (reparo) reparaCadastros(terminal, conferencia, *reparo);
                       return conferencia;
                   });
    return resultado;
}

} // namespace qv

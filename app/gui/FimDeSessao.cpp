/*
 * Turns the session's end events into actions on the cycles and the window. Terminando suspends
 * the window and waits for a running cycle. Termina waits again if the cycle still runs. Continua
 * lets questions reach the window again and resumes it. Each outcome is written to the log under
 * "FimDeSessao".
 */
#include "app/gui/FimDeSessao.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/TFPrincipal.h"
#include "logs/LogArquivo.h"
#include "platform/FormatoSistema.h"

namespace qv {

FimDeSessao::FimDeSessao(ControleCiclos& controle, TFPrincipal& janela, LogArquivo& log,
                         int esperaMs)
    : controle_(controle), janela_(janela), log_(log), esperaMs_(esperaMs) {}

void FimDeSessao::trata(EventoSessao evento, const QString& motivo) {
    switch (evento) {
    case EventoSessao::Terminando:
        // The window is suspended before the wait, so no new cycle starts while the running one is
        // stopping.
        janela_.suspendePorFimDeSessao();
        aguardaCiclo(motivo);
        break;
    case EventoSessao::Termina:
        // Still running after the first wait: the rest of the time Windows gives.
        if (controle_.ocupado())
            aguardaCiclo(motivo);
        else
            registra(QStringLiteral("Sessão do Windows encerrada (%1).").arg(motivo));
        break;
    case EventoSessao::Continua:
        // Undoes the abandonment done by paraEAguarda before the window resumes, so later
        // questions are shown again.
        controle_.retomaPerguntas();
        janela_.retomaAposFimDeSessao();
        registra(QStringLiteral(
            "O encerramento da sessão do Windows foi cancelado; o programa continua."));
        break;
    }
}

void FimDeSessao::aguardaCiclo(const QString& motivo) {
    if (!controle_.ocupado()) {
        registra(QStringLiteral("Sessão do Windows encerrando (%1); nenhum ciclo em andamento.")
                     .arg(motivo));
        return;
    }
    registra(
        QStringLiteral(
            "Sessão do Windows encerrando (%1); o ciclo em andamento para no próximo ponto seguro.")
            .arg(motivo));
    // With the default of 4000 ms, a cycle that does not stop is logged with 4000 / 1000.0
    // seconds.
    if (controle_.paraEAguarda(esperaMs_))
        registra(QStringLiteral("O ciclo parou antes do fim da sessão."));
    else
        registra(
            QStringLiteral("O ciclo não parou em %1 s; a sessão não foi retida por mais tempo.")
                .arg(FormatoSistema::formataDecimal(esperaMs_ / 1000.0)));
}

void FimDeSessao::registra(const QString& mensagem) {
    log_.GravaLog(QStringLiteral("FimDeSessao"), mensagem);
}

} // namespace qv

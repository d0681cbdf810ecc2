/*
 * Runs the schema update on each terminal of the data module's list, through the shared walk, with
 * the settings' side-by-side count and the run's silent-terminal list. Each terminal's update runs
 * inside the pass. A false result or an exception clears `completo`, which is atomic because
 * workers side by side write it from several threads. The pass itself answers true, so the failure
 * reaches the caller only through `completo`.
 */
#include "visita/AtualizaBancosPDV.h"

#include "connections/TDM1.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"
#include "schema/TDMAtualizacao.h"
#include "ui/UserInterface.h"
#include "visita/VisitaCaixas.h"

#include <atomic>

namespace qv {

bool AtualizaBancosPDV(TDM1& dm, LogArquivo& log, UserInterface& ui, CaixasMudos* mudos) {
    std::atomic<bool> completo = true;
    dm.QListaCaixa.Refresh();
    Visita visita{dm.configuracoes(), {dm.ConPDV}};
    visita.proprio.ui = &ui;
    visita.simultaneos = dm.configuracoes().terminaisSimultaneos;
    visita.log = &log;
    visita.mudos = mudos;
    visita.status = QStringLiteral("Atualizando Banco de Dados");
    visitaCaixas(dm.QListaCaixa, visita, [&](const CaixaVisitado& visitado) {
        const TRegistroCaixa& caixa = visitado.registro;
        // One terminal whose run cannot even start (its version unreadable,
        // say) is logged and skipped: the others and the start-up go on.
        try {
            if (!dm.atualizaEsquema(visitado.visitante.terminal, *visitado.visitante.ui))
                completo = false;
        } catch (const std::exception& e) {
            log.GravaLog(
                TDMAtualizacao::contextoLog(),
                QStringLiteral("Banco %1/%2: %3").arg(caixa.ip, caixa.nomedb, mensagemDe(e)));
            completo = false;
        }
        return true;
    });
    // Sent on `ui` itself rather than through a worker's interface, which would drop an empty
    // text.
    ui.MostraStatus(QString());
    return completo;
}

} // namespace qv

/*
 * Runs the import cycle: for each terminal of the caixa list it builds an import environment from
 * the visitor's connections, then runs the sales step followed by the sessions step.
 */
#include "import/RecebeCaixas.h"

#include "connections/EstadoCaixas.h"
#include "connections/TDM1.h"
#include "import/AmbienteImportacao.h"
#include "import/RecebeMovimento.h"
#include "import/RecebeVendasCaixa.h"
#include "import/estoque/EventoEstoqueNoCiclo.h"
#include "logs/LiberarMemoria.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"
#include "visita/Espera.h"
#include "visita/VisitaCaixas.h"

namespace qv {

namespace {

const QString kIniciando = QStringLiteral("Iniciando Importação");

} // namespace

bool importaTerminal(const AmbienteImportacao& ambiente) {
    const std::optional<long long> pendentes = RecebeVendasCaixa(ambiente);
    // A count is reported only when the sales step returned one.
    if (pendentes && ambiente.estadoCaixas)
        ambiente.estadoCaixas->vendasPendentes(ambiente.codcaixa, *pendentes);
    // A stop request after the sales skips the sessions and reports the terminal as not finished.
    if (ambiente.encerrado()) return false;
    return RecebeMovimento(ambiente);
}

void RecebeCaixas(TDM1& dm, db::Connection& estoque, LogArquivo& log, UserInterface& ui,
                  const AvisoSemEspera& aviso, const AjustesImportacao& ajustes) {
    LiberarMemoria(log, ui);
    espera(ui, ajustes.esperaInicialMs);
    // Lives for the whole cycle, across every terminal.
    const EventoEstoqueNoCiclo evento(estoque, log, aviso, ajustes.eventoEstoqueForaDoCiclo);
    // Refreshed before the visit to take the current list, and again after it to show the new
    // import times.
    dm.QListaCaixa.Refresh();
    ui.MostraStatus(kIniciando);
    // A terminal whose import was stopped or lost keeps its last import time.
    Visita visita = visitaDoCiclo(dm, log, ui, aviso, LadoCiclo::Importacao, ajustes.estado,
                                  ajustes.interrompe);
    visita.proprio.estoque = &estoque;
    visita.mudos = ajustes.mudos;
    visita.status = kIniciando;
    visita.contextoEsquema = QStringLiteral("RecebeCaixas:");
    visitaCaixas(dm.QListaCaixa, visita, [&](const CaixaVisitado& visitado) {
        const TRegistroCaixa& caixa = visitado.registro;
        const Visitante& v = visitado.visitante;
        // Built per terminal: central, terminal and ui come from that terminal's visitor, and
        // estoque comes from the visitor's own copy set above.
        const AmbienteImportacao ambiente{{*v.central, v.terminal, *v.ui, log, v.aviso,
                                           caixa.codcaixa, caixa.numerocaixa, ajustes.estado,
                                           ajustes.interrompe, visitado.conexaoPerdida},
                                          *v.estoque};
        return importaTerminal(ambiente);
    });
    // Clears the status and progress left by the last terminal.
    ui.MostraStatus(QString());
    ui.IniciaProgresso(0);
    dm.QListaCaixa.Refresh();
    LiberarMemoria(log, ui);
}

} // namespace qv

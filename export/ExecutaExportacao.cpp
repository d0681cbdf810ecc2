/*
 * Runs one export cycle. It waits, refreshes the terminal list and reads the central maxima once,
 * so every terminal is brought to the same targets. For each caixa, visitaCaixas calls back with a
 * connected terminal, and an AmbienteExportacao is built for it. exportaTerminal then loads the
 * held versions, runs exportaTabela over tabelasExportacao in their fixed order and saves the
 * versions. Once every terminal is done, the log purge runs unless a stop was requested, and the
 * status, progress bar and terminal list are reset.
 */
#include "export/ExecutaExportacao.h"

#include "connections/TDM1.h"
#include "db/DbError.h"
#include "export/EstadoExportacao.h"
#include "export/ExportaTabela.h"
#include "export/LeituraMaximos.h"
#include "export/PurgaLogs.h"
#include "export/TabelasExportacao.h"
#include "export/VersoesCentrais.h"
#include "export/VersoesTerminal.h"
#include "logs/LiberarMemoria.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"
#include "visita/Espera.h"
#include "visita/VisitaCaixas.h"

namespace qv {

namespace {

// interrompe is optional: a null pointer means no stop can ever be requested.
bool interrompido(const AjustesExportacao& ajustes) {
    return ajustes.interrompe && ajustes.interrompe->load();
}

// The export is done by now: a purge that fails is logged and retried by the
// next cycle, it does not make this one fail.
void purga(TDM1& dm, LogArquivo& log, const AjustesExportacao& ajustes) {
    try {
        // Called only when ajustes.purga is set.
        ajustes.purga->executa(dm.ZConnection1, log, ajustes.interrompe);
    } catch (const db::DbError& e) {
        log.GravaLog(QStringLiteral("PurgaLogs"), e.mensagem());
    }
}

} // namespace

FimTerminal exportaTerminal(AmbienteExportacao& ambiente, const MaximosCentrais& maximos,
                            const AjustesExportacao& ajustes) {
    // Versions that could not be read are never replaced by another
    // terminal's: this terminal waits for the next cycle.
    VetorVersoes versoes;
    // Nothing is exported and no version is saved for this terminal.
    if (!CarregaVersoes(ambiente, versoes)) return FimTerminal::Ignorado;
    EstadoExportacao estado{ambiente, versoes, maximos};
    FimTerminal fim = FimTerminal::Exportado;
    for (const ParametrosTabela& tabela : tabelasExportacao()) {
        // Checked before each table, so a stop requested between terminals leaves this one
        // untouched.
        if (ambiente.interrompido()) {
            fim = FimTerminal::Interrompido;
            break;
        }
        exportaTabela(estado, tabela);
        // A lost terminal returns before SalvaVersoes, so none of this cycle's advances for it are
        // stored.
        if (ambiente.terminalPerdido()) return FimTerminal::Perdido;
        // A pass cut short by a stop request left its version where it was.
        if (ambiente.interrompido()) {
            fim = FimTerminal::Interrompido;
            break;
        }
    }
    // Reached after a finished loop and after an interrupted one alike, so the tables already done
    // keep their advance. registraVersoesCentrais runs only when the save reports success.
    if (SalvaVersoes(ambiente, versoes, ajustes.esperaVersoesMs))
        registraVersoesCentrais(ambiente, versoes);
    return fim;
}

void ExecutaExportacao(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                       const AjustesExportacao& ajustes) {
    espera(ui, ajustes.esperaInicialMs);
    dm.QListaCaixa.Refresh();
    // Read before the visit starts, so the targets are the same for every terminal of this cycle.
    const MaximosCentrais maximos = leMaximosCentrais(
        dm.ZConnection1, ui, log, ajustes.limiteTransacoesAbertasMs, ajustes.interrompe);
    Visita visita = visitaDoCiclo(dm, log, ui, aviso, LadoCiclo::Exportacao, ajustes.estado,
                                  ajustes.interrompe);
    visita.mudos = ajustes.mudos;
    visita.status = QStringLiteral("Iniciando Exportaçao");
    visita.contextoEsquema = QStringLiteral("ExecutaExportacao - Caixa:");
    visita.tabelaEsquema = QStringLiteral("ExecutaExportacao");
    visitaCaixas(dm.QListaCaixa, visita, [&](const CaixaVisitado& visitado) {
        const TRegistroCaixa& caixa = visitado.registro;
        const Visitante& v = visitado.visitante;
        AmbienteExportacao ambiente{{*v.central, v.terminal, *v.ui, log, v.aviso, caixa.codcaixa,
                                     caixa.numerocaixa, ajustes.estado, ajustes.interrompe,
                                     visitado.conexaoPerdida}};
        // Only Exportado reports true to visitaCaixas; Ignorado and Interrompido report false.
        return exportaTerminal(ambiente, maximos, ajustes) == FimTerminal::Exportado;
    });
    // Runs once, after all terminals, and is skipped when a stop was requested during the cycle.
    if (ajustes.purga && !interrompido(ajustes)) purga(dm, log, ajustes);
    ui.MostraStatus(QString());
    ui.IniciaProgresso(0);
    dm.QListaCaixa.Refresh();
    LiberarMemoria(log, ui);
}

} // namespace qv

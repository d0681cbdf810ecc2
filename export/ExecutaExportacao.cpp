#include "export/ExecutaExportacao.h"

#include "connections/EstadoCaixas.h"
#include "connections/TDM1.h"
#include "db/DbError.h"
#include "export/Espera.h"
#include "export/EstadoExportacao.h"
#include "export/ExportaTabela.h"
#include "export/LeituraMaximos.h"
#include "export/PurgaLogs.h"
#include "export/TabelasExportacao.h"
#include "export/VersoesCentrais.h"
#include "export/VersoesTerminal.h"
#include "logs/LiberarMemoria.h"
#include "logs/LogArquivo.h"
#include "schema/ConfereEsquema.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

// A terminal on a foreign or older schema gets no half-applied export.
bool esquemaCompleto(const AmbienteExportacao& ambiente) {
    const QString contexto = QStringLiteral("ExecutaExportacao - Caixa:") + ambiente.numerocaixa;
    try {
        const EsquemaAusente ausente = ConfereEsquema(ambiente.terminal);
        if (!ausente.completo()) {
            ambiente.log.GravaLog(contexto, ausente.mensagem());
            ambiente.registraErro(QStringLiteral("ExecutaExportacao"), ausente.mensagem());
        }
        return ausente.completo();
    } catch (const db::DbError& e) {
        ambiente.log.GravaLog(contexto, e.mensagem());
        ambiente.registraErro(QStringLiteral("ExecutaExportacao"), e.mensagem());
        return false;
    }
}

bool interrompido(const AjustesExportacao& ajustes) {
    return ajustes.interrompe && ajustes.interrompe->load();
}

// The export is done by now: a purge that fails is logged and retried by the
// next cycle, it does not make this one fail.
void purga(TDM1& dm, LogArquivo& log, const AjustesExportacao& ajustes) {
    try {
        ajustes.purga->executa(dm.ZConnection1, log, ajustes.interrompe);
    } catch (const db::DbError& e) {
        log.GravaLog(QStringLiteral("PurgaLogs"), e.mensagem());
    }
}

} // namespace

FimTerminal exportaTerminal(AmbienteExportacao& ambiente, const MaximosCentrais& maximos,
                            const AjustesExportacao& ajustes) {
    if (!esquemaCompleto(ambiente)) return FimTerminal::Ignorado;
    // Versions that could not be read are never replaced by another
    // terminal's: this terminal waits for the next cycle.
    VetorVersoes versoes;
    if (!CarregaVersoes(ambiente, versoes)) return FimTerminal::Ignorado;
    EstadoExportacao estado{ambiente, versoes, maximos};
    FimTerminal fim = FimTerminal::Exportado;
    for (const ParametrosTabela& tabela : tabelasExportacao()) {
        if (ambiente.interrompido()) {
            fim = FimTerminal::Interrompido;
            break;
        }
        exportaTabela(estado, tabela);
        // Every later step would wait out its own timeout on a dead peer.
        if (!ambiente.terminal.conectado()) return FimTerminal::Perdido;
        // A pass cut short by a stop request left its version where it was.
        if (ambiente.interrompido()) {
            fim = FimTerminal::Interrompido;
            break;
        }
    }
    if (SalvaVersoes(ambiente, versoes, ajustes.esperaVersoesMs))
        registraVersoesCentrais(ambiente, versoes);
    return fim;
}

void ExecutaExportacao(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                       const AjustesExportacao& ajustes) {
    espera(ui, ajustes.esperaInicialMs);
    dm.QListaCaixa.Refresh();
    dm.QListaCaixa.First();
    const MaximosCentrais maximos = leMaximosCentrais(
        dm.ZConnection1, ui, log, ajustes.limiteTransacoesAbertasMs, ajustes.interrompe);
    while (!dm.QListaCaixa.Eof() && !interrompido(ajustes)) {
        const TRegistroCaixa caixa = dm.QListaCaixa.atual();
        if (ajustes.estado) ajustes.estado->inicioExportacao(caixa.codcaixa, caixa.numerocaixa);
        FimTerminal fim = FimTerminal::Ignorado;
        if (dm.ConectaBancoPDV(caixa.ip, caixa.nomedb)) {
            ui.MostraStatus(QStringLiteral("Iniciando Exportaçao"));
            AmbienteExportacao ambiente{dm.ZConnection1,
                                        dm.ConPDV,
                                        ui,
                                        log,
                                        aviso,
                                        caixa.codcaixa,
                                        caixa.numerocaixa,
                                        ajustes.estado,
                                        ajustes.interrompe};
            fim = exportaTerminal(ambiente, maximos, ajustes);
            if (fim == FimTerminal::Exportado) dm.AtualizaDataHoraExportacao(caixa.codcaixa);
        } else if (ajustes.estado) {
            ajustes.estado->erroExportacao(caixa.codcaixa, QStringLiteral("ConectaBancoPDV"),
                                           dm.ultimoErroPDV());
        }
        if (ajustes.estado)
            ajustes.estado->fimExportacao(caixa.codcaixa, fim == FimTerminal::Exportado);
        dm.QListaCaixa.Next();
    }
    if (ajustes.purga && !interrompido(ajustes)) purga(dm, log, ajustes);
    ui.MostraStatus(QString());
    ui.IniciaProgresso(0);
    dm.QListaCaixa.Refresh();
    LiberarMemoria(log, ui);
}

} // namespace qv

#include "export/ExecutaExportacao.h"

#include "connections/TDM1.h"
#include "db/DbError.h"
#include "export/Espera.h"
#include "export/EstadoExportacao.h"
#include "export/ExportaTabela.h"
#include "export/LeituraMaximos.h"
#include "export/TabelasExportacao.h"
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
        if (!ausente.completo()) ambiente.log.GravaLog(contexto, ausente.mensagem());
        return ausente.completo();
    } catch (const db::DbError& e) {
        ambiente.log.GravaLog(contexto, e.mensagem());
        return false;
    }
}

} // namespace

bool exportaTerminal(AmbienteExportacao& ambiente, const MaximosCentrais& maximos, const AjustesExportacao& ajustes) {
    if (!esquemaCompleto(ambiente)) return false;
    // Versions that could not be read are never replaced by another
    // terminal's: this terminal waits for the next cycle.
    VetorVersoes versoes;
    if (!CarregaVersoes(ambiente, versoes)) return false;
    EstadoExportacao estado{ambiente, versoes, maximos};
    for (const ParametrosTabela& tabela : tabelasExportacao()) exportaTabela(estado, tabela);
    SalvaVersoes(ambiente, versoes, ajustes.esperaVersoesMs);
    return true;
}

void ExecutaExportacao(TDM1& dm, LogArquivo& log, UserInterface& ui, const AvisoSemEspera& aviso,
                       const AjustesExportacao& ajustes) {
    espera(ui, ajustes.esperaInicialMs);
    dm.QListaCaixa.Refresh();
    dm.QListaCaixa.First();
    const MaximosCentrais maximos = leMaximosCentrais(dm.ZConnection1, ui, log, ajustes.limiteTransacoesAbertasMs);
    while (!dm.QListaCaixa.Eof()) {
        const TRegistroCaixa caixa = dm.QListaCaixa.atual();
        if (dm.ConectaBancoPDV(caixa.ip, caixa.nomedb)) {
            ui.MostraStatus(QStringLiteral("Iniciando Exportaçao"));
            AmbienteExportacao ambiente{dm.ZConnection1, dm.ConPDV, ui, log, aviso, caixa.codcaixa, caixa.numerocaixa};
            if (exportaTerminal(ambiente, maximos, ajustes)) dm.AtualizaDataHoraExportacao(caixa.codcaixa);
        }
        dm.QListaCaixa.Next();
    }
    ui.MostraStatus(QString());
    ui.IniciaProgresso(0);
    dm.QListaCaixa.Refresh();
    LiberarMemoria(log, ui);
}

} // namespace qv

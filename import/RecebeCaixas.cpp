#include "import/RecebeCaixas.h"

#include "connections/TDM1.h"
#include "export/Espera.h"
#include "import/AmbienteImportacao.h"
#include "import/EventoEstoqueNoCiclo.h"
#include "import/PassoImportacao.h"
#include "import/RecebeMovimento.h"
#include "import/RecebeVendasCaixa.h"
#include "logs/LiberarMemoria.h"
#include "logs/LogArquivo.h"
#include "schema/ConfereEsquema.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

const QString kIniciando = QStringLiteral("Iniciando Importação");

// A terminal on a foreign or older schema gets no half-applied cycle.
bool esquemaCompleto(const AmbienteImportacao& ambiente) {
    const QString contexto = QStringLiteral("RecebeCaixas:") + ambiente.numerocaixa;
    bool completo = false;
    executaPasso(ambiente, contexto, [&] {
        const EsquemaAusente ausente = ConfereEsquema(ambiente.terminal);
        completo = ausente.completo();
        if (!completo) registraImportacao(ambiente, contexto, ausente.mensagem());
    });
    return completo;
}

} // namespace

void importaTerminal(const AmbienteImportacao& ambiente) {
    RecebeVendasCaixa(ambiente);
    RecebeMovimento(ambiente);
}

void RecebeCaixas(TDM1& dm, db::Connection& estoque, LogArquivo& log, UserInterface& ui,
                  const AvisoSemEspera& aviso, const AjustesImportacao& ajustes) {
    LiberarMemoria(log, ui);
    espera(ui, ajustes.esperaInicialMs);
    const EventoEstoqueNoCiclo evento(estoque, log, aviso, ajustes.eventoEstoqueForaDoCiclo);
    dm.QListaCaixa.Refresh();
    dm.QListaCaixa.First();
    ui.MostraStatus(kIniciando);
    while (!dm.QListaCaixa.Eof()) {
        const TRegistroCaixa caixa = dm.QListaCaixa.atual();
        if (dm.ConectaBancoPDV(caixa.ip, caixa.nomedb)) {
            ui.MostraStatus(kIniciando);
            const AmbienteImportacao ambiente{dm.ZConnection1, dm.ConPDV, estoque, ui, log, aviso,
                                              caixa.codcaixa, caixa.numerocaixa};
            if (esquemaCompleto(ambiente)) {
                importaTerminal(ambiente);
                dm.AtualizaDataHoraImportacao(caixa.codcaixa);
            }
        }
        dm.QListaCaixa.Next();
    }
    ui.MostraStatus(QString());
    ui.IniciaProgresso(0);
    dm.QListaCaixa.Refresh();
    LiberarMemoria(log, ui);
}

} // namespace qv

#include "import/RecebeCaixas.h"

#include "connections/EstadoCaixas.h"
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

bool importaTerminal(const AmbienteImportacao& ambiente) {
    const std::optional<long long> pendentes = RecebeVendasCaixa(ambiente);
    if (pendentes && ambiente.estado)
        ambiente.estado->vendasPendentes(ambiente.codcaixa, *pendentes);
    if (ambiente.interrompido()) return false;
    return RecebeMovimento(ambiente);
}

void RecebeCaixas(TDM1& dm, db::Connection& estoque, LogArquivo& log, UserInterface& ui,
                  const AvisoSemEspera& aviso, const AjustesImportacao& ajustes) {
    LiberarMemoria(log, ui);
    espera(ui, ajustes.esperaInicialMs);
    const EventoEstoqueNoCiclo evento(estoque, log, aviso, ajustes.eventoEstoqueForaDoCiclo);
    dm.QListaCaixa.Refresh();
    dm.QListaCaixa.First();
    ui.MostraStatus(kIniciando);
    while (!dm.QListaCaixa.Eof() && !(ajustes.interrompe && ajustes.interrompe->load())) {
        const TRegistroCaixa caixa = dm.QListaCaixa.atual();
        if (ajustes.estado) ajustes.estado->inicioImportacao(caixa.codcaixa, caixa.numerocaixa);
        bool chegouAoFim = false;
        if (dm.ConectaBancoPDV(caixa.ip, caixa.nomedb)) {
            ui.MostraStatus(kIniciando);
            AmbienteImportacao ambiente{dm.ZConnection1, dm.ConPDV,      estoque,          ui, log,
                                        aviso,           caixa.codcaixa, caixa.numerocaixa};
            ambiente.estado = ajustes.estado;
            ambiente.interrompe = ajustes.interrompe;
            // A terminal whose import was stopped keeps its last import time.
            if (esquemaCompleto(ambiente) && importaTerminal(ambiente)) {
                dm.AtualizaDataHoraImportacao(caixa.codcaixa);
                chegouAoFim = true;
            }
        } else if (ajustes.estado) {
            // The situation window says why the terminal's sales wait.
            ajustes.estado->erroImportacao(caixa.codcaixa, QStringLiteral("ConectaBancoPDV"),
                                           dm.ultimoErroPDV());
        }
        if (ajustes.estado) ajustes.estado->fimImportacao(caixa.codcaixa, chegouAoFim);
        dm.QListaCaixa.Next();
    }
    ui.MostraStatus(QString());
    ui.IniciaProgresso(0);
    dm.QListaCaixa.Refresh();
    LiberarMemoria(log, ui);
}

} // namespace qv

/*
 * Copies a sale's XML documents and its logst rows under the central sale key. Each Recebe
 * function loops over the terminal rows in one executaPasso step, prepares a central RowEditor
 * through its prepara function and applies it. The prepara functions find the central row by the
 * central sale key plus a timestamp column, unless vendaNova says the sale was appended in this
 * delivery, and then set codvenda to the central key.
 */
#include "import/RecebeXML.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/PassoImportacao.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

// Each table's lookup: the central table, its alias in the query and its key column.
const ConsultaCentral kTabXML{QStringLiteral("xmlvenda"), QStringLiteral("x"),
                              QStringLiteral("codxmlvenda")};
const ConsultaCentral kTabLogST{QStringLiteral("logst"), QStringLiteral("l"), QStringLiteral("id")};

} // namespace

bool RecebeXML(const AmbienteImportacao& ambiente, long long vendaCentral,
               const LidoNoTerminal& lido, bool vendaNova) {
    return executaPasso(ambiente, QStringLiteral("RecebeXML"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe XML"));
        const db::Result& xmls = lido.linhas();
        for (int i = 0; i < xmls.linhas(); ++i) {
            const LinhaTerminal linha{xmls, i, QStringLiteral("codxmlvenda")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("xmlvenda"));
            // With vendaNova set, no central row is looked up and the document is appended.
            preparaXML(ambiente, alvo, vendaCentral, linha, vendaNova);
            aplicaImportado(ambiente, alvo);
        }
    });
}

void preparaXML(const AmbienteImportacao& ambiente, db::RowEditor& alvo, long long vendaCentral,
                const LinhaTerminal& linha, bool vendaNova, bool avisaColuna) {
    // An XML is matched by its central sale and its `data` value.
    preparaImportado(ambiente, alvo, kTabXML,
                     {{QStringLiteral("codvenda"), vendaCentral},
                      {QStringLiteral("data"), linha.valor(QStringLiteral("data"))}},
                     linha, GetIgnora(), vendaNova, avisaColuna);
    // The copied codvenda holds the terminal's sale key, so the central one is written over it.
    atribui(alvo, QStringLiteral("codvenda"), vendaCentral);
}

bool RecebeLogST(const AmbienteImportacao& ambiente, long long vendaCentral,
                 const LidoNoTerminal& lido, bool vendaNova) {
    return executaPasso(ambiente, QStringLiteral("RecebeLogST"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Log ScannTech"));
        const db::Result& logs = lido.linhas();
        for (int i = 0; i < logs.linhas(); ++i) {
            const LinhaTerminal linha{logs, i, QStringLiteral("id")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("logst"));
            preparaLogST(ambiente, alvo, vendaCentral, linha, vendaNova);
            aplicaImportado(ambiente, alvo);
        }
    });
}

// The exclusion list is given whole here, not built on GetIgnora() like the other tables; `id`
// stays out of the copy so the central row keeps its own key.
void preparaLogST(const AmbienteImportacao& ambiente, db::RowEditor& alvo, long long vendaCentral,
                  const LinhaTerminal& linha, bool vendaNova, bool avisaColuna) {
    // The closing columns belong to the session's own request log.
    preparaImportado(ambiente, alvo, kTabLogST,
                     {{QStringLiteral("codvenda"), vendaCentral},
                      {QStringLiteral("datahorasolicitacao"),
                       linha.valor(QStringLiteral("datahorasolicitacao"))}},
                     linha,
                     {QStringLiteral("id"), QStringLiteral("datafechamento"),
                      QStringLiteral("codcaixafechamento")},
                     vendaNova, avisaColuna);
    // Written after the copy so the central sale key replaces the terminal's.
    atribui(alvo, QStringLiteral("codvenda"), vendaCentral);
}

} // namespace qv

/*
 * Copies a terminal's closed sessions and their supply and withdrawal rows into the central
 * database. Each session goes through copiaMovimento and each of its rows is stored under the
 * session's central key; the terminal session is then flagged as exported when it arrived whole.
 * The terminal key is read before the copy, since both the operations query and the flag use it.
 */
#include "import/RecebeMovimento.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/CodMovimento.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/PassoImportacao.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

const QString kQOperadordeCaixa = QStringLiteral(
    "select * from operadordecaixa o where o.codmovimentoacumulado =:codmovimentoacumulado");
const QString kQMovimentoSincronizado = QStringLiteral(
    "update movimentoacumulado set exportado = true where codmovimentoacumulado=:codmovimento");

const ConsultaCentral kTabOperadordeCaixa{QStringLiteral("operadordecaixa"), QStringLiteral("o"),
                                          QStringLiteral("codoperadordecaixa")};

void recebeOperacoes(const AmbienteImportacao& ambiente, const QVariant& chaveTerminal,
                     long long chaveCentral) {
    // Rows are selected by the terminal's session key, while the copies are matched and stored
    // under the central key.
    const db::Result operacoes = ambiente.terminal.executa(
        kQOperadordeCaixa, {{QStringLiteral("codmovimentoacumulado"), chaveTerminal}});
    for (int i = 0; i < operacoes.linhas(); ++i) {
        const LinhaTerminal linha{operacoes, i, QStringLiteral("codoperadordecaixa")};
        ambiente.ui.MostraStatus(QStringLiteral("Importando Suprimento / Sangria ") +
                                 linha.codigo().toString());
        db::RowEditor alvo(ambiente.central, QStringLiteral("operadordecaixa"));
        // The match key pairs the central session key with the row's own datahoraaberutra.
        preparaImportado(
            ambiente, alvo, kTabOperadordeCaixa,
            {{QStringLiteral("codmovimentoacumulado"), chaveCentral},
             {QStringLiteral("datahoraaberutra"), linha.valor(QStringLiteral("datahoraaberutra"))}},
            linha, GetIgnora());
        // Set after preparaImportado so the row holds the central key, whatever the terminal's
        // column carried.
        atribui(alvo, QStringLiteral("codmovimentoacumulado"), chaveCentral);
        aplicaImportado(ambiente, alvo);
    }
}

} // namespace

QString sqlSessoesAImportar() {
    // Only closed sessions (datafinal set) that the terminal has not flagged as exported.
    return QStringLiteral(
        "select * from movimentoacumulado ma where ma.exportado is FALSE and ma.datafinal is not "
        "null");
}

bool RecebeMovimento(const AmbienteImportacao& ambiente) {
    ambiente.ui.MostraStatus(QStringLiteral("Recebe Movimento"));
    // Only a stop request clears it; a failure caught by executaPasso leaves it true.
    bool inteiro = true;
    executaPasso(ambiente, QStringLiteral("RecebeMovimento"), [&] {
        const db::Result sessoes = ambiente.terminal.executa(sqlSessoesAImportar());
        for (int i = 0; i < sessoes.linhas(); ++i) {
            if (ambiente.encerrado()) {
                inteiro = false;
                return;
            }
            const QVariant chaveTerminal =
                sessoes.valor(i, QStringLiteral("codmovimentoacumulado"));
            const MovimentoCentral movimento =
                copiaMovimento(ambiente, {sessoes, i, QStringLiteral("codmovimentoacumulado")});
            // Nothing goes under a key the central database does not have.
            if (!movimento.chave) continue;
            recebeOperacoes(ambiente, chaveTerminal, *movimento.chave);
            // An incomplete session stays unflagged and is selected again next cycle; a failed
            // flag is logged and has the same effect.
            if (movimento.completo) MovimentoSincronizado(ambiente, chaveTerminal);
        }
    });
    return inteiro;
}

bool MovimentoSincronizado(const AmbienteImportacao& ambiente, const QVariant& chaveTerminal) {
    return executaPasso(ambiente, QStringLiteral("MovimentoSincronizado"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Movimento Sincronizado"));
        ambiente.terminal.executa(kQMovimentoSincronizado,
                                  {{QStringLiteral("codmovimento"), chaveTerminal}});
    });
}

} // namespace qv

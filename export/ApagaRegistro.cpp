/*
 * Deletes a terminal row found by key. ApagaRegistro turns database refusals into a log line and a
 * false result.
 */
#include "export/ApagaRegistro.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "logs/LogArquivo.h"

namespace qv {

void apagaSePresente(db::RowEditor& alvo, const db::Result& terminal) {
    // An empty result means the row is already gone, which is not an error. Only row 0 is deleted.
    if (terminal.linhas() == 0) return;
    alvo.edita(terminal, 0);
    alvo.apaga();
}

bool ApagaRegistro(db::RowEditor& alvo, const db::Result& terminal, const QString& nomeFonte,
                   LogArquivo& log) {
    try {
        apagaSePresente(alvo, terminal);
        return true;
    } catch (const db::ConnectionError&) {
        throw;
    } catch (const db::DbError& e) {
        // Drops the half-done edit, so the editor is clean for the next entry.
        alvo.cancela();
        registraExclusaoRecusada(log, nomeFonte, e.mensagem());
        return false;
    }
}

void registraExclusaoRecusada(LogArquivo& log, const QString& nomeFonte, const QString& erro) {
    log.GravaLog(QStringLiteral("RecebeCheque"), nomeFonte + QStringLiteral(" - ") + erro);
}

} // namespace qv

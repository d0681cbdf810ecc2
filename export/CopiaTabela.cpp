/*
 * Copies a central query into a terminal table in one bulk load, logging any failure under the
 * table's name before it propagates.
 */
#include "export/CopiaTabela.h"

#include "db/BulkLoader.h"
#include "db/DbError.h"
#include "export/AmbienteExportacao.h"
#include "logs/LogArquivo.h"

namespace qv {

long long CopiaTabela(const AmbienteExportacao& ambiente, const QString& tabela,
                      const QString& sqlCentral) {
    try {
        return db::BulkLoader::copiaEntre(ambiente.central, sqlCentral, ambiente.terminal, tabela);
    } catch (const db::DbError& e) {
        ambiente.log.GravaLog(QStringLiteral("CopiaTabela"),
                              tabela + QStringLiteral(" - ") + e.mensagem());
        // The error is rethrown after logging, so the caller still decides whether the cycle goes
        // on.
        throw;
    }
}

} // namespace qv

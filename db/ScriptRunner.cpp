/*
 * Runs each statement SplitSqlScript yields, in order, counting failures and asking the handler,
 * if one is set, whether to continue.
 */
#include "db/ScriptRunner.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlSplitter.h"

namespace qv::db {

int ScriptRunner::executa(const QString& script) {
    int falhas = 0;
    for (const QString& comando : SplitSqlScript(script)) {
        try {
            conexao_.executaSimples(comando);
        } catch (const DbError& erro) {
            ++falhas;
            if (!tratador_ || tratador_(erro, comando) == Acao::Parar) throw;
        }
    }
    return falhas;
}

} // namespace qv::db

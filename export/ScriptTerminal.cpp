#include "export/ScriptTerminal.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "export/AmbienteExportacao.h"
#include "logs/LogArquivo.h"

namespace qv {

int executaScriptTerminal(const AmbienteExportacao& ambiente, const QStringList& comandos,
                          const db::Params& parametros, const QString& contexto) {
    int falhas = 0;
    for (const QString& comando : comandos) {
        try {
            ambiente.terminal.executa(comando, parametros);
        } catch (const db::ConnectionError&) {
            throw;
        } catch (const db::DbError& e) {
            ++falhas;
            ambiente.log.GravaLog(contexto, e.mensagem());
            ambiente.avisa(e.mensagem());
        }
    }
    return falhas;
}

} // namespace qv

#include "export/ScriptTerminal.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Lote.h"
#include "export/AmbienteExportacao.h"
#include "logs/LogArquivo.h"

namespace qv {

int executaScriptTerminal(const AmbienteExportacao& ambiente, const QStringList& comandos,
                          const db::Params& parametros, const QString& contexto) {
    // The statements are independent (each runs and commits on its own, a
    // refusal does not stop the next), so they travel as one batch: one wait
    // for the terminal instead of one per statement.
    db::Lote lote(ambiente.terminal);
    for (const QString& comando : comandos)
        lote.adiciona(comando, parametros);
    int falhas = 0;
    for (const db::ResultadoLote& resultado : lote.envia()) {
        if (resultado.ok()) continue;
        ++falhas;
        ambiente.log.GravaLog(contexto, resultado.erro->mensagem());
        ambiente.avisa(resultado.erro->mensagem());
    }
    return falhas;
}

} // namespace qv

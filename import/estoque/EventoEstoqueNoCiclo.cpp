/*
 * Swaps the stock connection's error event for one that writes each failure to the log and passes
 * its text to an optional warning. When destroyed, it puts back the handler given as foraDoCiclo,
 * or the one in place before if none was given.
 */
#include "import/estoque/EventoEstoqueNoCiclo.h"

#include "db/DbError.h"
#include "logs/LogArquivo.h"

namespace qv {

namespace {
// Refused only because an earlier statement of its transaction failed.
const QString kTransacaoAbortada = QStringLiteral("25P02");
} // namespace

EventoEstoqueNoCiclo::EventoEstoqueNoCiclo(db::Connection& estoque, LogArquivo& log,
                                           AvisoSemEspera aviso,
                                           db::Connection::TratadorErro foraDoCiclo)
    : estoque_(estoque),
      foraDoCiclo_(foraDoCiclo ? std::move(foraDoCiclo) : estoque.tratadorErro()) {
    // log is held by reference, so it must outlive this object.
    estoque_.defineTratadorErro([&log, aviso = std::move(aviso)](const db::DbError& e) {
        // The statement that failed first has been reported already.
        if (e.sqlState() == kTransacaoAbortada) return;
        const QString texto =
            QStringLiteral("Erro de Conexão com o Banco de Dados\r\n") + e.mensagem();
        log.GravaLogErro(QString(), QString(), QStringLiteral("Conexao Banco de Dados"), texto,
                         false, true);
        // An empty aviso leaves only the log entry.
        if (aviso) aviso(texto);
    });
}

EventoEstoqueNoCiclo::~EventoEstoqueNoCiclo() {
    estoque_.defineTratadorErro(std::move(foraDoCiclo_));
}

} // namespace qv

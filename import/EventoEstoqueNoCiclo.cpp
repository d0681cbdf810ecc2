/*
 * Installs an error handler on the stock connection for as long as this object lives: each
 * database error is written to the file log and its text passed to the optional notice callback.
 * The destructor gives the connection back the handler passed in at construction, if one was
 * given.
 */
#include "import/EventoEstoqueNoCiclo.h"

#include "db/DbError.h"
#include "logs/LogArquivo.h"

namespace qv {

EventoEstoqueNoCiclo::EventoEstoqueNoCiclo(db::Connection& estoque, LogArquivo& log, AvisoSemEspera aviso,
                                           db::Connection::TratadorErro foraDoCiclo)
    : estoque_(estoque), foraDoCiclo_(std::move(foraDoCiclo)) {
    // The log is captured by reference, so it has to outlive every call of this handler, which
    // stays installed after destruction when no replacement was given.
    estoque_.defineTratadorErro([&log, aviso = std::move(aviso)](const db::DbError& e) {
        const QString texto = QStringLiteral("Erro de Conexão com o Banco de Dados\r\n") + e.mensagem();
        try {
            log.GravaLogErro(QString(), QString(), QStringLiteral("Conexao Banco de Dados"), texto, false, true);
        } catch (const ErroLog&) {
            // The failing statement still raises its own error to its step.
        }
        if (aviso) aviso(texto);
    });
}

EventoEstoqueNoCiclo::~EventoEstoqueNoCiclo() {
    if (foraDoCiclo_) estoque_.defineTratadorErro(std::move(foraDoCiclo_));
}

} // namespace qv

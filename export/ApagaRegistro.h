#pragma once

#include <QString>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

class LogArquivo;

// Deletes the terminal row that the source opened by key returned, if any.
// Errors reach the caller.
void apagaSePresente(db::RowEditor& alvo, const db::Result& terminal);

// The same, never raising: a failure is logged with the context "RecebeCheque"
// and "<fonte> - <error>" (fonte: the terminal source's name, "TabProduto"),
// and the result is false. A lost connection still reaches the caller, so
// that the pass ends instead of failing every entry after it.
bool ApagaRegistro(db::RowEditor& alvo, const db::Result& terminal, const QString& nomeFonte,
                   LogArquivo& log);

// The log line of a deletion the terminal refused, in ApagaRegistro's words.
void registraExclusaoRecusada(LogArquivo& log, const QString& nomeFonte, const QString& erro);

} // namespace qv

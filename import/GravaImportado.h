#pragma once

#include "db/Params.h"

#include <QString>
#include <QStringList>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

struct AmbienteImportacao;

// The statement that finds the central copy of a terminal row by its match
// key, as quoted for its table, with the alias and the key column of that
// table (the origin condition and the order are appended to it).
struct ConsultaCentral {
    QString sql;
    QString alias;
    QString chave;
};

// Appends a row when the central statement found none, otherwise edits its
// first row. An appended row takes its defaults, its key included, from the
// INSERT: the key is known once the row is applied. A failure is logged
// under "getCodMovimento" and raised again.
void EditaOuInsere(const AmbienteImportacao& ambiente, db::RowEditor& alvo, const db::Result& central);

// Assigns a column of the central row only when its value changes, so that
// a row delivered again unchanged sends no UPDATE.
void atribui(db::RowEditor& alvo, const QString& coluna, const QVariant& valor);

// One terminal row to copy: its result, the row, and the name of the
// terminal's own key column.
struct LinhaTerminal {
    const db::Result& resultado;
    int linha;
    QString chave;

    QVariant valor(const QString& coluna) const;
    QVariant codigo() const { return valor(chave); }
};

// The upsert up to the central keys: opens the central statement with the
// match key and the row's origin, EditaOuInsere, copies the terminal row
// into the central row without the excluded columns and records its origin.
// The caller then assigns the central keys and applies. A column that cannot
// be copied abandons the row (nothing is applied), is shown without waiting
// and raises ErroColuna. With `paiNovo` the row's parent was appended in this
// very delivery: its key is in no central row yet, so nothing is looked up.
// Without `avisaColuna` the column is only raised, for a caller that runs
// the step again to report it.
void preparaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo, const ConsultaCentral& consulta,
                      db::Params chaveCentral, const LinhaTerminal& origem, const QStringList& exclusoes,
                      bool paiNovo = false, bool avisaColuna = true);

} // namespace qv

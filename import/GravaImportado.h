#pragma once

#include "import/OrigemPdv.h"

#include <QString>
#include <QStringList>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

struct AmbienteImportacao;

// Appends a row when the central statement found none, otherwise edits its
// first row. An appended row takes its defaults, its key included, from the
// INSERT: the key is known once the row is applied. A failure is logged
// under "getCodMovimento" and raised again.
void EditaOuInsere(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                   const db::Result& central);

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

// The upsert up to the central keys, in two halves for a step that looks
// at the central row before it is overwritten. encontraImportado finds the
// central copy of the terminal row (origemPdv::busca) and EditaOuInsere;
// with `paiNovo` the row's parent was appended in this very delivery, its
// key is in no central row yet, so nothing is looked up.
// copiaImportado copies the terminal row into the central row without the
// excluded columns and records its origin. A column that cannot be copied
// abandons the row (nothing is applied), is shown without waiting and
// raises ErroColuna; without `avisaColuna` it is only raised, for a caller
// that runs the step again to report it.
// The caller then assigns the central keys and applies with aplicaImportado.
void encontraImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                       const ConsultaCentral& consulta, const ChaveCentral& chave,
                       const LinhaTerminal& origem, bool paiNovo = false);
void copiaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                    const LinhaTerminal& origem, const QStringList& exclusoes,
                    bool avisaColuna = true);
// Both halves.
void preparaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                      const ConsultaCentral& consulta, const ChaveCentral& chave,
                      const LinhaTerminal& origem, const QStringList& exclusoes,
                      bool paiNovo = false, bool avisaColuna = true);

// Applies the central row. A second central copy of one terminal row that
// the database refuses is a fault of the import, not of the data: it is
// logged as such before the failure goes on to the step.
void aplicaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo);

} // namespace qv

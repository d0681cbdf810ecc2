#pragma once

#include <QStringList>
#include <functional>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

struct AmbienteExportacao;

// A table's own step between the copy and the write (the invoice-number floor
// of the fiscal series): the row being written, the central row.
using AjusteAntesDeGravar = std::function<void(db::RowEditor& alvo, const db::Result& central, int linha)>;

// Writes one central row to the terminal: a new row when the terminal source
// (opened by key) has none, otherwise its row edited; applied at once.
// A copy that stopped at a column shows the column's name without waiting and
// raises ErroColuna, writing nothing; database errors reach the caller.
void GravaRegistro(const AmbienteExportacao& ambiente, db::RowEditor& alvo, const db::Result& terminal,
                   const db::Result& central, int linha, const QStringList& exclusoes,
                   const AjusteAntesDeGravar& ajuste = {});

} // namespace qv

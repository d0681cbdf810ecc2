#pragma once

#include <QStringList>
#include <functional>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

struct AmbienteExportacao;
class MapaCopia;

// A table's own step between the copy and the write (the invoice-number floor
// of the fiscal series): the row being written, the central row.
using AjusteAntesDeGravar =
    std::function<void(db::RowEditor& alvo, const db::Result& central, int linha)>;

// Writes one central row to the terminal: a new row when the terminal source
// (opened by key) has none, otherwise its row edited; applied at once.
// A copy that stopped at a column shows the column's name without waiting and
// raises ErroColuna, writing nothing; database errors reach the caller.
void GravaRegistro(const AmbienteExportacao& ambiente, db::RowEditor& alvo,
                   const db::Result& terminal, const db::Result& central, int linha,
                   const QStringList& exclusoes, const AjusteAntesDeGravar& ajuste = {});

// GravaRegistro short of the write: `alvo` is left holding the row to apply,
// row `linhaTerminal` of `terminal` edited, or a new row when it is negative.
// `mapa`, when given, keeps the column matching for the rows of `central`'s
// statement.
void preparaRegistro(const AmbienteExportacao& ambiente, db::RowEditor& alvo,
                     const db::Result& terminal, int linhaTerminal, const db::Result& central,
                     int linha, const QStringList& exclusoes,
                     const AjusteAntesDeGravar& ajuste = {}, MapaCopia* mapa = nullptr);

} // namespace qv

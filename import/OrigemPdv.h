#pragma once

#include <QString>
#include <QVariant>

namespace qv {

namespace db {
class Params;
class RowEditor;
} // namespace db

// Which terminal row a central row came from: the terminal's codcaixa and the
// terminal's own key of the row, kept in two columns of every imported table.
// A central match finds a row by its table's match key and, among those
// rows, only the one from this very terminal row, or one imported before the
// columns existed; so a delivery repeated finds its row again and two
// terminal rows never become one.
namespace origemPdv {

inline QString colunaCaixa() { return QStringLiteral("pdv_codcaixa"); }
inline QString colunaCodigo() { return QStringLiteral("pdv_codigo"); }

// Appended to a central match statement whose table has the alias and the
// key column given: the condition above, then the order that puts this
// terminal row's own copy first and otherwise the lowest key.
QString condicao(const QString& alias, const QString& chave);
void defineParametros(db::Params& parametros, long long codcaixa, const QVariant& codigo);
// Sets both columns of the central row after the copy.
void grava(db::RowEditor& alvo, long long codcaixa, const QVariant& codigo);

} // namespace origemPdv

} // namespace qv

#pragma once

#include "db/Params.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace qv {

namespace db {
class RowEditor;
} // namespace db

// How the central copies of one imported table are found: the table, its
// alias and key column. `umaPorChave`: the match key names one row per
// parent (a sale's fiscal receipt), which is found whatever terminal row it
// came from, so a terminal that issues the row again does not add another.
struct ConsultaCentral {
    ConsultaCentral(QString t, QString a, QString c, bool uma = false)
        : tabela(std::move(t)), alias(std::move(a)), chave(std::move(c)), umaPorChave(uma) {}

    QString tabela;
    QString alias;
    QString chave;
    bool umaPorChave = false;
};

// The columns of a table's match key with the values they are compared with.
using ChaveCentral = std::vector<std::pair<QString, QVariant>>;

// Which terminal row a central row came from: the terminal's codcaixa and the
// terminal's own key of the row, kept in two columns of every imported table
// (unique together where both are set). A central row that carries them is
// found by them alone, whatever the match key holds now; the match key finds
// only rows imported before the columns existed, so two terminal rows never
// become one central row.
namespace origemPdv {

inline QString colunaCaixa() {
    return QStringLiteral("pdv_codcaixa");
}
inline QString colunaCodigo() {
    return QStringLiteral("pdv_codigo");
}

struct Busca {
    QString sql;
    db::Params parametros;
};

// The statement that finds the central copy of one terminal row: this
// terminal row's own copy first, else the lowest key among the rows the
// match key finds. A NULL in the match key matches a NULL (written as
// `is null`, which an index serves).
Busca busca(const ConsultaCentral& consulta, const ChaveCentral& chave, long long codcaixa,
            const QVariant& codigo);

// Sets both columns of the central row after the copy; a row with no
// terminal row behind it keeps what it has.
void grava(db::RowEditor& alvo, long long codcaixa, const QVariant& codigo);

} // namespace origemPdv

} // namespace qv

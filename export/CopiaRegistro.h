#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

namespace db {
class Result;
class RowEditor;
} // namespace db

// Copies one row of `origem` into the row open in `alvo`, column by column by
// name, each in the class of the target column's type; only columns whose
// values differ are assigned, so an UPDATE carries only what changed.
// Excluded names and target columns the source lacks keep their values (on a
// new row, the table's defaults). A row past the end of `origem` reads as all
// NULL. Sends nothing to the database and never raises: when a column cannot
// be read or assigned the copy stops there, its name goes to `colunaFalha`
// and the result is false; the caller must not apply such a row.
bool CopiaRegistro(db::RowEditor& alvo, const db::Result& origem, int linha,
                   const QStringList& exclusoes, QString* colunaFalha = nullptr);

// Where each target column of `alvo` reads from in the rows of one
// statement: the source column, or -1 for an excluded column or one the
// source lacks. Worked out once and reused for every row of that statement
// while the target's description stays the same.
class MapaCopia {
public:
    const std::vector<int>& para(db::RowEditor& alvo, const db::Result& origem,
                                 const QStringList& exclusoes);

private:
    const void* descricao_ = nullptr;
    int colunasOrigem_ = -1;
    std::vector<int> origens_;
};

// CopiaRegistro with the source columns already found.
bool copiaMapeada(db::RowEditor& alvo, const db::Result& origem, int linha,
                  const std::vector<int>& origens, QString* colunaFalha = nullptr);

} // namespace qv

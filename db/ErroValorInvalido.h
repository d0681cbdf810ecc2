#pragma once

#include "db/DbError.h"

#include <QString>

namespace qv::db {

// A value that does not convert to the class it is read or written in (an
// integer out of range, a malformed date, a character the connection's
// encoding has no byte for). The record copy stops at the column it names.
class ErroValorInvalido : public DbError {
public:
    ErroValorInvalido(QString coluna, QString valor);

    // Empty when the failing code did not know the column.
    const QString& coluna() const noexcept { return coluna_; }
    const QString& valor() const noexcept { return valor_; }
    // The same failure, told with the column it happened in.
    ErroValorInvalido naColuna(const QString& coluna) const {
        return ErroValorInvalido(coluna, valor_);
    }

private:
    QString coluna_;
    QString valor_;
};

} // namespace qv::db

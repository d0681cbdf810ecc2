#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

namespace db {
class Result;
}

// One column of one row of a query result, as a blob is loaded from it.
struct CampoConsulta {
    QString nome;
    bool blob = false; // a raw-byte (bytea) column
    QByteArray bytes;  // empty for NULL

    static CampoConsulta de(const db::Result& resultado, int linha, int coluna);
};

} // namespace qv

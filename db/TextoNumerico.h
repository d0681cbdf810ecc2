#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace qv::db {

// Strict readers of the server's text output: the whole text must be one
// value, otherwise nothing. They read only inside the view.

// int2, int4, int8, oid.
std::optional<qint64> lerInteiro(QByteArrayView texto);
// real, double precision, including "NaN", "Infinity" and "-Infinity".
std::optional<double> lerFlutuante(QByteArrayView texto);
// money as the server prints it under lc_monetary=C: "$1,234.56", "-$1,234.56".
std::optional<double> lerMoney(QByteArrayView texto);
// bytea in the hex form ("\x00ff") or the older escape form.
std::optional<QByteArray> lerBytea(QByteArrayView texto);

} // namespace qv::db

#pragma once

#include "db/Params.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::sample {
class Aleatorio;
}

// What the steps of the sample store have in common. The steps live in
// namespace loja so that their helper types cannot clash with the terminal
// sales' ones in the same library.
namespace qv::sample::loja {

// One row for a COPY.
using Linha = std::vector<QVariant>;

// The store's "today": fixed, so that the same seed gives the same dates.
inline QDate hoje() {
    return QDate(2025, 3, 1);
}

// The first column of the first row as a number; 0 for no row or null.
qint64 primeiroValor(db::Connection& c, const QString& sql, const db::Params& p = {});

// Distinct nine-digit numbers that do not look consecutive, for document
// numbers and barcodes.
quint64 espalha(quint64 base, int i);

QString sobrenome(Aleatorio& a);
// A first name and one or two surnames.
QString nomePessoa(Aleatorio& a);

} // namespace qv::sample::loja

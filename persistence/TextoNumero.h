#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Strict readers of numbers and Booleans given as text: the whole text must
// be the value, no blanks, '.' as the decimal point.
namespace qv::TextoNumero {

// Optional sign and decimal digits, within [minimo, maximo].
std::optional<qint64> leInteiro(QStringView texto, qint64 minimo, qint64 maximo);
// A finite decimal number, with optional exponent.
std::optional<double> leDouble(QStringView texto);
// "true" / "false" in any case, or a whole number (not zero is true).
std::optional<bool> leBooleano(QStringView texto);

// Shortest text that reads back as the same double ("0.1", "1e+20").
QString escreveDouble(double valor);

// The messages of a failed conversion.
QString erroInteiro(QStringView texto);
QString erroDouble(QStringView texto);
QString erroBooleano(QStringView texto);

} // namespace qv::TextoNumero

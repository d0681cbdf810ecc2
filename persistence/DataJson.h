#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// Dates in the entities' JSON text. A zero date-time is the day 30/12/1899 at
// midnight, the value a NULL column reads as; a date or time property holds
// zero as a null QDate / QTime. Date-times made here are plain wall-clock
// values (UTC spec, never converted).
namespace qv::DataJson {

// Reads the text at fixed positions, without looking at the separators; the
// first layout whose parts are all digits and make a valid date wins:
// "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd", "dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy".
// Zero when none does.
QDateTime le(QStringView texto);

QDateTime zero();
bool ehZero(const QDateTime& valor);

// A date property sits at midnight; a time property on the zero day.
QDateTime deData(const QDate& data);
QDateTime deHora(const QTime& hora);
QDate paraData(const QDateTime& valor);
QTime paraHora(const QDateTime& valor);

// "yyyy-mm-dd", then " hh:nn:ss" when the time of day is not zero; nothing
// for zero (written as null).
std::optional<QString> escreve(const QDateTime& valor);

} // namespace qv::DataJson

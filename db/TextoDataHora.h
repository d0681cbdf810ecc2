#pragma once

#include <QByteArrayView>
#include <QDate>
#include <optional>

namespace qv::db {

// The pieces of a date, time or timestamp as the server prints them with
// DateStyle ISO: "2018-11-04", "10:15:03.123756", "24:00:00",
// "2018-11-04 01:30:00-02", "1900-01-01 00:00:00-03:06:28", "0044-03-15 BC",
// "infinity". A 'T' between date and time is read as well.
struct PartesDataHora {
    int infinito = 0;             // -1 or +1 for "-infinity" / "infinity"
    std::optional<QDate> dia;     // absent for a time of day
    std::optional<qint64> micros; // microseconds since midnight; absent for a date
    std::optional<int> fuso;      // seconds east of UTC, when the text has an offset
};

// Nothing unless the whole text is one well-formed value. Reads strictly
// inside the view.
std::optional<PartesDataHora> lerPartesDataHora(QByteArrayView texto);

} // namespace qv::db

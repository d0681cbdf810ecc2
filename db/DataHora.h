#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <optional>

namespace qv::db {

// One value of the date-and-time class exactly as PostgreSQL holds it:
// microseconds, +/-infinity and years BC included. `date`, `time` and
// `timestamp` are wall-clock values that never pass through the host's time
// zone (a local midnight does not exist on a day daylight saving begins); a
// `timestamptz` is an instant, kept with the offset the server printed it at.
//
// Values compare across types the way the record copy needs: a `date` is the
// midnight of its day, a time of day lies on the zero date 1899-12-30, two
// `timestamptz` compare as instants, a `timestamptz` against a wall-clock value
// compares at its own offset (which is what the server stores when one is
// written into the other), two `timetz` compare time and offset. Infinities of
// one sign are equal whatever their type.
class DataHora {
public:
    enum class Tipo : quint8 { Data, Hora, HoraComFuso, Carimbo, CarimboComFuso };

    // The zero date-time 1899-12-30 00:00, a wall-clock `timestamp`.
    DataHora();

    // Need a valid date and 0 <= microsDoDia <= 24 h (24:00 only for times).
    static DataHora data(const QDate& dia);
    static DataHora hora(qint64 microsDoDia, std::optional<int> fusoSegundos = {});
    static DataHora carimbo(const QDate& dia, qint64 microsDoDia);
    static DataHora carimboComFuso(const QDate& dia, qint64 microsDoDia, int fusoSegundos);
    static DataHora infinito(Tipo tipo, bool positivo);
    // An instant at the offset it carries; nothing for an invalid QDateTime.
    static std::optional<DataHora> doQDateTime(const QDateTime& momento);

    // The server's output (DateStyle ISO) of a value of the given type;
    // nothing when the text is not exactly one.
    static std::optional<DataHora> doTexto(Tipo tipo, QByteArrayView texto);
    // Text of any of the five types, told apart by its shape.
    static std::optional<DataHora> doTexto(QByteArrayView texto);

    Tipo tipo() const { return tipo_; }
    bool finito() const { return infinito_ == 0; }
    // The wall-clock day and time (for a `timestamptz`, at fusoSegundos()).
    QDate dia() const;
    qint64 microsDoDia() const { return micros_; }
    // Seconds east of UTC; 0 for the types without a zone.
    int fusoSegundos() const { return fuso_; }

    // Text the server reads back to the same value in a column of this type.
    QByteArray texto() const;
    // Wall-clock values come in UTC, a fixed zone without gaps, so their date
    // and time are the stored ones; zoned values at their own offset.
    // Milliseconds only; invalid for the infinities.
    QDateTime paraQDateTime() const;

    friend bool operator==(const DataHora& a, const DataHora& b) { return compara(a, b) == 0; }
    friend bool operator!=(const DataHora& a, const DataHora& b) { return compara(a, b) != 0; }
    friend bool operator<(const DataHora& a, const DataHora& b) { return compara(a, b) < 0; }

private:
    DataHora(Tipo tipo, qint64 dias, qint64 micros, int fuso, int infinito);
    static int compara(const DataHora& a, const DataHora& b);

    Tipo tipo_;
    qint8 infinito_;
    int fuso_;
    qint64 dias_;   // since 1970-01-01, proleptic Gregorian
    qint64 micros_; // since the day's midnight
};

} // namespace qv::db

Q_DECLARE_METATYPE(qv::db::DataHora)

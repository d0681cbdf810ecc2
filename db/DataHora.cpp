/*
 * Keeps PostgreSQL date and time values as a type, an infinity sign, an offset, whole days since
 * 1970-01-01 and microseconds since midnight. The file builds them from Qt values or server text,
 * prints text the server reads back and converts them to QDateTime. It also orders them and, at
 * static initialisation, registers QVariant converters to Qt types and QString. Times of day are
 * placed on the zero date 1899-12-30 so they order against the other types.
 */
#include "db/DataHora.h"

#include "db/TextoDataHora.h"

#include <QTimeZone>
#include <cstdlib>

namespace qv::db {

namespace {
constexpr qint64 kMicrosPorSegundo = 1'000'000;
constexpr qint64 kMicrosPorDia = 86'400 * kMicrosPorSegundo;
// Julian day number of 1970-01-01, the origin of dias_.
constexpr qint64 kDiaJuliano1970 = 2'440'588;

bool temDia(DataHora::Tipo t) {
    return t != DataHora::Tipo::Hora && t != DataHora::Tipo::HoraComFuso;
}
bool temHora(DataHora::Tipo t) {
    return t != DataHora::Tipo::Data;
}
bool temFuso(DataHora::Tipo t) {
    return t == DataHora::Tipo::HoraComFuso || t == DataHora::Tipo::CarimboComFuso;
}

// Example: 1970-01-02 gives 1.
qint64 diasDesde1970(const QDate& dia) {
    return dia.toJulianDay() - kDiaJuliano1970;
}
const QDate& diaZero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

// A moment as whole days and microseconds in [0, one day), for comparing.
struct Ponto {
    qint64 dias;
    qint64 micros;
};

// C++ division truncates toward zero, so a negative remainder borrows one day. Example: dias 5 and
// micros of minus one hour give {4, 23 h}.
Ponto normaliza(qint64 dias, qint64 micros) {
    qint64 extra = micros / kMicrosPorDia;
    micros %= kMicrosPorDia;
    if (micros < 0) {
        micros += kMicrosPorDia;
        --extra;
    }
    return {dias + extra, micros};
}

int comparaPontos(const Ponto& a, const Ponto& b) {
    if (a.dias != b.dias) return a.dias < b.dias ? -1 : 1;
    if (a.micros != b.micros) return a.micros < b.micros ? -1 : 1;
    return 0;
}

// Zero-pads to at least largura digits and never truncates; 7 at width 2 gives "07".
void acrescentaNumero(QByteArray& saida, qint64 valor, int largura) {
    saida.append(QByteArray::number(valor).rightJustified(largura, '0'));
}

// Trailing zeros of the fraction are dropped while its leading zeros are kept. Example: 5000 µs
// becomes 5 with 3 places, printed ".005"; 24 h prints as "24:00:00".
void acrescentaHora(QByteArray& saida, qint64 micros) {
    const qint64 segundos = micros / kMicrosPorSegundo;
    acrescentaNumero(saida, segundos / 3600, 2);
    saida.append(':');
    acrescentaNumero(saida, segundos / 60 % 60, 2);
    saida.append(':');
    acrescentaNumero(saida, segundos % 60, 2);
    qint64 fracao = micros % kMicrosPorSegundo;
    if (fracao == 0) return;
    int casas = 6;
    while (fracao % 10 == 0) {
        fracao /= 10;
        --casas;
    }
    saida.append('.');
    acrescentaNumero(saida, fracao, casas);
}

// Minutes and seconds appear only when nonzero. Example: -10800 gives "-03" and 19800 gives
// "+05:30".
void acrescentaFuso(QByteArray& saida, int fuso) {
    saida.append(fuso < 0 ? '-' : '+');
    const int s = std::abs(fuso);
    acrescentaNumero(saida, s / 3600, 2);
    if (s % 3600 == 0) return;
    saida.append(':');
    acrescentaNumero(saida, s / 60 % 60, 2);
    if (s % 60 == 0) return;
    saida.append(':');
    acrescentaNumero(saida, s % 60, 2);
}

using Conversor = std::function<bool(const void*, void*)>;

// The converter reports failure when converte gives nothing, so the QVariant conversion fails
// instead of yielding a default value.
template <typename Destino, typename F> void registra(F converte) {
    QMetaType::registerConverterFunction(
        Conversor([converte](const void* de, void* para) {
            const std::optional<Destino> valor = converte(*static_cast<const DataHora*>(de));
            if (valor) *static_cast<Destino*>(para) = *valor;
            return valor.has_value();
        }),
        QMetaType::fromType<DataHora>(), QMetaType::fromType<Destino>());
}

// Existing readers call toDateTime(), toDate() or toString() on the variant.
const bool conversoesRegistradas = [] {
    // Infinities give an invalid QDateTime, so the conversion fails.
    registra<QDateTime>([](const DataHora& d) -> std::optional<QDateTime> {
        const QDateTime m = d.paraQDateTime();
        return m.isValid() ? std::optional(m) : std::nullopt;
    });
    registra<QDate>([](const DataHora& d) -> std::optional<QDate> {
        return d.finito() ? std::optional(d.paraQDateTime().date()) : std::nullopt;
    });
    registra<QTime>([](const DataHora& d) -> std::optional<QTime> {
        return d.finito() ? std::optional(d.paraQDateTime().time()) : std::nullopt;
    });
    registra<QString>(
        [](const DataHora& d) { return std::optional(QString::fromLatin1(d.texto())); });
    return true;
}();
} // namespace

DataHora::DataHora(Tipo tipo, qint64 dias, qint64 micros, int fuso, int infinito)
    : tipo_(tipo), infinito_(qint8(infinito)), fuso_(fuso), dias_(dias), micros_(micros) {}

// Zero days and micros after the zero date, matching the header's zero date-time.
DataHora::DataHora() : DataHora(Tipo::Carimbo, diasDesde1970(diaZero()), 0, 0, 0) {}

DataHora DataHora::data(const QDate& dia) {
    return DataHora(Tipo::Data, diasDesde1970(dia), 0, 0, 0);
}

// A time of day lies on the zero date so compara can place it against dated values.
DataHora DataHora::hora(qint64 microsDoDia, std::optional<int> fusoSegundos) {
    return DataHora(fusoSegundos ? Tipo::HoraComFuso : Tipo::Hora, diasDesde1970(diaZero()),
                    microsDoDia, fusoSegundos.value_or(0), 0);
}

DataHora DataHora::carimbo(const QDate& dia, qint64 microsDoDia) {
    return DataHora(Tipo::Carimbo, diasDesde1970(dia), microsDoDia, 0, 0);
}

DataHora DataHora::carimboComFuso(const QDate& dia, qint64 microsDoDia, int fusoSegundos) {
    return DataHora(Tipo::CarimboComFuso, diasDesde1970(dia), microsDoDia, fusoSegundos, 0);
}

// Days and micros stay 0; only the sign counts in compara and texto.
DataHora DataHora::infinito(Tipo tipo, bool positivo) {
    return DataHora(tipo, 0, 0, 0, positivo ? 1 : -1);
}

std::optional<DataHora> DataHora::doQDateTime(const QDateTime& momento) {
    if (!momento.isValid()) return std::nullopt;
    // Milliseconds times 1000; sub-millisecond precision does not exist in QDateTime.
    return carimboComFuso(momento.date(), momento.time().msecsSinceStartOfDay() * 1000LL,
                          momento.offsetFromUtc());
}

// The type follows the parts present: no day means a time, no time means a date, an offset means a
// zoned value. An infinity without a type is taken as a timestamp.
std::optional<DataHora> DataHora::doTexto(QByteArrayView texto) {
    const std::optional<PartesDataHora> p = lerPartesDataHora(texto);
    if (!p) return std::nullopt;
    if (p->infinito) return infinito(Tipo::Carimbo, p->infinito > 0);
    if (!p->dia) return hora(*p->micros, p->fuso);
    if (!p->micros) return data(*p->dia);
    return p->fuso ? carimboComFuso(*p->dia, *p->micros, *p->fuso) : carimbo(*p->dia, *p->micros);
}

std::optional<DataHora> DataHora::doTexto(Tipo tipo, QByteArrayView texto) {
    const std::optional<PartesDataHora> p = lerPartesDataHora(texto);
    if (!p) return std::nullopt;
    if (p->infinito) {
        // The server has no infinite time of day.
        if (!temDia(tipo)) return std::nullopt;
        return infinito(tipo, p->infinito > 0);
    }
    // Example: text with a day and a time but tipo Data fails here. Text that passes has exactly
    // the type's parts, so the untyped parser picks that type.
    if (p->dia.has_value() != temDia(tipo) || p->micros.has_value() != temHora(tipo) ||
        p->fuso.has_value() != temFuso(tipo))
        return std::nullopt;
    return doTexto(texto);
}

QDate DataHora::dia() const {
    return finito() ? QDate::fromJulianDay(dias_ + kDiaJuliano1970) : QDate();
}

QByteArray DataHora::texto() const {
    if (!finito())
        return infinito_ > 0 ? QByteArrayLiteral("infinity") : QByteArrayLiteral("-infinity");
    QByteArray saida;
    const QDate d = dia();
    // Qt has no year 0, so year -1 prints as "0001-…" with " BC", the server's form for 1 BC.
    if (temDia(tipo_)) {
        acrescentaNumero(saida, std::abs(d.year()), 4);
        saida.append('-');
        acrescentaNumero(saida, d.month(), 2);
        saida.append('-');
        acrescentaNumero(saida, d.day(), 2);
        if (temHora(tipo_)) saida.append(' ');
    }
    if (temHora(tipo_)) acrescentaHora(saida, micros_);
    if (temFuso(tipo_)) acrescentaFuso(saida, fuso_);
    if (temDia(tipo_) && d.year() < 0) saida.append(" BC");
    return saida;
}

QDateTime DataHora::paraQDateTime() const {
    if (!finito()) return {};
    // The value is midnight of the day in its zone plus micros/1000, truncating sub-millisecond
    // digits.
    const QTimeZone zona = temFuso(tipo_) ? QTimeZone(fuso_) : QTimeZone::utc();
    // Qt takes offsets up to 14 h; older local mean times went a little further.
    if (!zona.isValid())
        return QDateTime(dia(), QTime(0, 0), QTimeZone::utc())
            .addMSecs(micros_ / 1000 - fuso_ * 1000LL);
    return QDateTime(dia(), QTime(0, 0), zona).addMSecs(micros_ / 1000);
}

int DataHora::compara(const DataHora& a, const DataHora& b) {
    // Handles every case with an infinity: signs differ, finite vs infinite, or both infinite of
    // one sign, which compare equal whatever their type.
    if (a.infinito_ != b.infinito_ || !a.finito())
        return a.infinito_ < b.infinito_ ? -1 : a.infinito_ > b.infinito_;
    const bool instantes = a.tipo_ == Tipo::CarimboComFuso && b.tipo_ == Tipo::CarimboComFuso;
    const bool horasComFuso = a.tipo_ == Tipo::HoraComFuso && b.tipo_ == Tipo::HoraComFuso;
    // Zoned values are compared in UTC. Two timetz at the same UTC moment are then ordered by
    // offset: 12:00+03 and 09:00+00 meet at 09:00 UTC, and +00 comes first.
    if (instantes || horasComFuso) {
        const int c = comparaPontos(normaliza(a.dias_, a.micros_ - a.fuso_ * kMicrosPorSegundo),
                                    normaliza(b.dias_, b.micros_ - b.fuso_ * kMicrosPorSegundo));
        if (c != 0 || instantes) return c;
        return a.fuso_ < b.fuso_ ? -1 : a.fuso_ > b.fuso_;
    }
    // Mixed or wall-clock types compare by stored day and time, ignoring any offset; a date is
    // midnight since its micros are 0.
    return comparaPontos(normaliza(a.dias_, a.micros_), normaliza(b.dias_, b.micros_));
}

} // namespace qv::db

/*
 * Converts QVariant values to the program's scalar types and to text, with fixed rules per source
 * kind. fonteDe sorts a variant into a Fonte by its type id, recognising Moeda by its meta type.
 * Each converte specialisation switches on that kind and either returns a value or calls falha,
 * which throws Erro naming the source in nomeFonte's terms. Integer targets share inteiro, which
 * enforces the target's range, and date and time targets share dataHora. The texto specialisations
 * format values with FormatoSistema's formats, and converte<QString> reuses several of them.
 */
#include "persistence/ConversaoVariant.h"

#include "persistence/DataJson.h"
#include "persistence/Moeda.h"
#include "persistence/TextoNumero.h"
#include "platform/Erro.h"
#include "platform/FormatoSistema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

namespace qv::ConversaoVariant {

namespace {

enum class Fonte { Texto, Inteiro, Real, Logico, DataHora, Data, Hora, Dinheiro, Outra };

// QChar counts as text, and Short and UShort count as integers; any kind not listed, such as an
// unsigned 64-bit value, falls to Outra, and every converte rejects Outra.
Fonte fonteDe(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return Fonte::Texto;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Fonte::Inteiro;
    case QMetaType::Double:
    case QMetaType::Float:
        return Fonte::Real;
    case QMetaType::Bool:
        return Fonte::Logico;
    case QMetaType::QDateTime:
        return Fonte::DataHora;
    case QMetaType::QDate:
        return Fonte::Data;
    case QMetaType::QTime:
        return Fonte::Hora;
    default:
        return v.metaType() == QMetaType::fromType<Moeda>() ? Fonte::Dinheiro : Fonte::Outra;
    }
}

QString nomeFonte(const QVariant& v) {
    switch (fonteDe(v)) {
    case Fonte::Texto:
        return QStringLiteral("UnicodeString");
    case Fonte::Inteiro:
        // Example: a LongLong variant is reported as Int64, any other integer kind as Integer, and
        // all three date and time kinds as Date; unlisted kinds use Qt's own type name.
        return v.typeId() == QMetaType::LongLong ? QStringLiteral("Int64")
                                                 : QStringLiteral("Integer");
    case Fonte::Real:
        return QStringLiteral("Double");
    case Fonte::Logico:
        return QStringLiteral("Boolean");
    case Fonte::DataHora:
    case Fonte::Data:
    case Fonte::Hora:
        return QStringLiteral("Date");
    case Fonte::Dinheiro:
        return QStringLiteral("Currency");
    case Fonte::Outra:
        break;
    }
    return QString::fromLatin1(v.metaType().name());
}

[[noreturn]] void falha(const QVariant& v, const char* destino) {
    throw Erro(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                   .arg(nomeFonte(v), QLatin1String(destino)));
}

// Text is parsed within the bounds, and integers are checked against them. Booleans give 1 or 0
// without a check, since both fit every integer target.
qint64 inteiro(const QVariant& v, qint64 minimo, qint64 maximo, const char* destino) {
    switch (fonteDe(v)) {
    case Fonte::Texto:
        if (const auto n = TextoNumero::leInteiro(v.toString(), minimo, maximo)) return *n;
        break;
    case Fonte::Inteiro: {
        const qint64 n = v.toLongLong();
        if (n >= minimo && n <= maximo) return n;
        break;
    }
    case Fonte::Logico:
        return v.toBool() ? 1 : 0;
    case Fonte::Real:
    case Fonte::Dinheiro: {
        // Rounded, halves to even; only what fits.
        const double real =
            fonteDe(v) == Fonte::Real ? v.toDouble() : v.value<Moeda>().paraDouble();
        const double d = std::nearbyint(real);
        // The bounds are tested on the double before the cast, because casting an out-of-range
        // double to qint64 is undefined; 9223372036854775808.0 is 2^63, the first value that does
        // not fit. Example: 2.5 rounds to 2 and is returned, while 1e19 fails here and reaches
        // falha.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            const qint64 n = static_cast<qint64>(d);
            if (n >= minimo && n <= maximo) return n;
        }
        break;
    }
    default:
        break;
    }
    falha(v, destino);
}

QDateTime dataHora(const QVariant& v, const char* destino) {
    switch (fonteDe(v)) {
    case Fonte::Texto: {
        const QString t = v.toString();
        const QDateTime lida = DataJson::le(t);
        // A zero result is taken as text that did not parse, unless the text itself starts with
        // 1899-12-30.
        if (!DataJson::ehZero(lida) || t.startsWith(QLatin1String("1899-12-30"))) return lida;
        break;
    }
    case Fonte::DataHora:
        return v.toDateTime();
    case Fonte::Data:
        // A bare date or time is widened to a QDateTime by DataJson, so the QDate and QTime
        // targets can narrow it back with the same rules.
        return DataJson::deData(v.toDate());
    case Fonte::Hora:
        return DataJson::deHora(v.toTime());
    default:
        break;
    }
    falha(v, destino);
}

} // namespace

template <> QString texto<qint32>(const qint32& valor) {
    return QString::number(valor);
}
template <> QString texto<qint64>(const qint64& valor) {
    return QString::number(valor);
}
template <> QString texto<QString>(const QString& valor) {
    return valor;
}
template <> QString texto<QDateTime>(const QDateTime& valor) {
    return FormatoSistema::formataDataHora(valor);
}
template <> QString texto<QDate>(const QDate& valor) {
    return valor.toString(FormatoSistema::formatoDataCurta());
}
template <> QString texto<QTime>(const QTime& valor) {
    return valor.toString(FormatoSistema::formatoHoraLonga());
}
template <> QString texto<Moeda>(const Moeda& valor) {
    return valor.texto().replace(QLatin1Char('.'), QChar(FormatoSistema::kSeparadorDecimal));
}
template <> QString texto<double>(const double& valor) {
    return FormatoSistema::formataDecimal(valor);
}
template <> QString texto<bool>(const bool& valor) {
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

template <> qint32 converte<qint32>(const QVariant& v) {
    // The cast cannot truncate, because inteiro has already rejected values outside the qint32
    // range.
    return static_cast<qint32>(inteiro(v, std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max(), "Integer"));
}

template <> qint64 converte<qint64>(const QVariant& v) {
    return inteiro(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                   "Int64");
}

template <> QString converte<QString>(const QVariant& v) {
    switch (fonteDe(v)) {
    case Fonte::Texto:
        return v.toString();
    case Fonte::Inteiro:
        // Every integer kind goes through toLongLong, which holds each listed kind, including
        // UInt, without change.
        return QString::number(v.toLongLong());
    case Fonte::Real:
        // Real values are written with TextoNumero::escreveDouble, not with the FormatoSistema
        // formatter that texto<double> uses.
        return TextoNumero::escreveDouble(v.toDouble());
    case Fonte::Logico:
        return texto<bool>(v.toBool());
    case Fonte::DataHora:
        return texto<QDateTime>(v.toDateTime());
    case Fonte::Data:
        return texto<QDate>(v.toDate());
    case Fonte::Hora:
        return texto<QTime>(v.toTime());
    case Fonte::Dinheiro:
        return texto<Moeda>(v.value<Moeda>());
    case Fonte::Outra:
        break;
    }
    falha(v, "UnicodeString");
}

template <> QDateTime converte<QDateTime>(const QVariant& v) {
    return dataHora(v, "Date");
}

template <> QDate converte<QDate>(const QVariant& v) {
    return DataJson::paraData(dataHora(v, "Date"));
}

template <> QTime converte<QTime>(const QVariant& v) {
    // Example: a QDate variant asked for as a QTime goes through DataJson::deData and then
    // paraHora.
    return DataJson::paraHora(dataHora(v, "Date"));
}

template <> Moeda converte<Moeda>(const QVariant& v) {
    std::optional<Moeda> m;
    switch (fonteDe(v)) {
    case Fonte::Texto:
        // Moeda accepts text, integers, reals and Moeda itself, but not booleans or dates; when
        // deTexto or deDouble gives nothing, the conversion also ends in falha.
        m = Moeda::deTexto(v.toString());
        break;
    case Fonte::Inteiro:
    case Fonte::Real:
        m = Moeda::deDouble(v.toDouble());
        break;
    case Fonte::Dinheiro:
        m = v.value<Moeda>();
        break;
    default:
        break;
    }
    if (!m) falha(v, "Currency");
    return *m;
}

template <> double converte<double>(const QVariant& v) {
    std::optional<double> d;
    switch (fonteDe(v)) {
    case Fonte::Texto:
        // Only a text that TextoNumero::leDouble accepts yields a double; booleans and dates fail.
        d = TextoNumero::leDouble(v.toString());
        break;
    case Fonte::Inteiro:
    case Fonte::Real:
        d = v.toDouble();
        break;
    case Fonte::Dinheiro:
        d = v.value<Moeda>().paraDouble();
        break;
    default:
        break;
    }
    if (!d) falha(v, "Double");
    return *d;
}

template <> bool converte<bool>(const QVariant& v) {
    std::optional<bool> b;
    switch (fonteDe(v)) {
    case Fonte::Texto:
        // Text goes through TextoNumero::leBooleano, and any nonzero number reads as true; Moeda
        // values and dates fail.
        b = TextoNumero::leBooleano(v.toString());
        break;
    case Fonte::Inteiro:
        b = v.toLongLong() != 0;
        break;
    case Fonte::Real:
        // NaN compares unequal to zero, so a NaN real reads as true.
        b = v.toDouble() != 0;
        break;
    case Fonte::Logico:
        b = v.toBool();
        break;
    default:
        break;
    }
    if (!b) falha(v, "Boolean");
    return *b;
}

} // namespace qv::ConversaoVariant

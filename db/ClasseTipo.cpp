#include "db/ClasseTipo.h"

#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qv::db {

namespace {
// Built-in type OIDs (pg_type.h); fixed since the early releases.
enum : unsigned {
    kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23,
    kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kMoney = 790, kBpchar = 1042,
    kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestamptz = 1184,
    kTimetz = 1266,
};

double lerDouble(const QByteArray& t) {
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (t == "Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    return t.toDouble();
}

double lerMoney(const QByteArray& t) {
    // lc_monetary decides the symbol and grouping; keep sign, digits and the point.
    QByteArray limpo;
    for (char c : t)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') limpo.append(c);
    if (t.startsWith('(')) limpo.prepend('-');
    return limpo.toDouble();
}

QDateTime lerDataHora(unsigned oid, const QString& t) {
    switch (oid) {
    case kDate:
        return QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
    case kTime:
    case kTimetz:
        return QDateTime(dataHoraZero().date(), QTime::fromString(t.left(15), Qt::ISODateWithMs));
    case kTimestamptz: {
        // "2026-12-12 10:15:03.5-03": make it ISO and let Qt read the offset.
        QString iso = t;
        iso[10] = QLatin1Char('T');
        const int sinal = std::max(iso.lastIndexOf(QLatin1Char('+')), iso.lastIndexOf(QLatin1Char('-')));
        if (sinal > 10 && iso.size() - sinal == 3) iso.append(QLatin1String(":00"));
        QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
        return dt.toLocalTime();
    }
    default: {
        QString iso = t;
        if (iso.size() > 10) iso[10] = QLatin1Char('T');
        return QDateTime::fromString(iso, Qt::ISODateWithMs);
    }
    }
}

QByteArray lerBytea(const char* texto, int tamanho) {
    if (tamanho >= 2 && texto[0] == '\\' && texto[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(texto + 2, tamanho - 2));
    return QByteArray(texto, tamanho);
}
} // namespace

ClasseTipo classeDoTipo(unsigned oid) {
    switch (oid) {
    case kText: case kVarchar: case kBpchar: case kName:
        return ClasseTipo::Texto;
    case kInt2: case kInt4: case kInt8: case kOid:
        return ClasseTipo::Inteiro;
    case kBool:
        return ClasseTipo::Logico;
    case kFloat4: case kFloat8: case kMoney:
        return ClasseTipo::Flutuante;
    case kDate: case kTime: case kTimestamp: case kTimestamptz: case kTimetz:
        return ClasseTipo::DataHora;
    case kBytea: case kChar:
        return ClasseTipo::Bytes;
    default:
        return ClasseTipo::Outro;
    }
}

QDateTime dataHoraZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QVariant valorVazio(ClasseTipo classe) {
    switch (classe) {
    case ClasseTipo::Texto: return QString();
    case ClasseTipo::Inteiro: return qlonglong(0);
    case ClasseTipo::Logico: return false;
    case ClasseTipo::Flutuante: return 0.0;
    case ClasseTipo::DataHora: return dataHoraZero();
    case ClasseTipo::Bytes: return QByteArray();
    case ClasseTipo::Outro: return {};
    }
    return {};
}

QVariant valorDoTexto(unsigned oid, const char* texto, int tamanho) {
    const QByteArray bruto = QByteArray::fromRawData(texto, tamanho);
    switch (classeDoTipo(oid)) {
    case ClasseTipo::Texto: return QString::fromUtf8(texto, tamanho);
    case ClasseTipo::Inteiro: return bruto.toLongLong();
    case ClasseTipo::Logico: return tamanho > 0 && texto[0] == 't';
    case ClasseTipo::Flutuante: return oid == kMoney ? lerMoney(bruto) : lerDouble(bruto);
    case ClasseTipo::DataHora: return lerDataHora(oid, QString::fromLatin1(texto, tamanho));
    case ClasseTipo::Bytes: return oid == kChar ? QByteArray(texto, tamanho) : lerBytea(texto, tamanho);
    case ClasseTipo::Outro: return QString::fromUtf8(texto, tamanho);
    }
    return {};
}

QByteArray textoDoParametro(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        if (std::isnan(d)) return QByteArrayLiteral("NaN");
        if (std::isinf(d)) return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        return QByteArray::number(d, 'g', 17);
    }
    case QMetaType::QDateTime: {
        // With its UTC offset, so a timestamptz column stores the same instant
        // whatever the session's time zone; a plain timestamp ignores it.
        const QDateTime dt = valor.toDateTime();
        const int offset = dt.offsetFromUtc();
        const int minutos = std::abs(offset) / 60;
        return (dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0')))
            .toLatin1();
    }
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray:
        return QByteArrayLiteral("\\x") + valor.toByteArray().toHex();
    default: {
        QByteArray t = valor.toString().toUtf8();
        // A non-null but empty text must not read as NULL to libpq.
        if (t.isNull()) t = QByteArray("");
        return t;
    }
    }
}

QVariant lerNaClasse(const QVariant& valor, ClasseTipo classe) {
    if (!valor.isValid() || valor.isNull()) return valorVazio(classe);
    switch (classe) {
    case ClasseTipo::Texto: return valor.toString();
    case ClasseTipo::Inteiro: return valor.toLongLong();
    case ClasseTipo::Logico: return valor.toBool();
    case ClasseTipo::Flutuante: return valor.toDouble();
    case ClasseTipo::DataHora: return valor.toDateTime();
    case ClasseTipo::Bytes: return valor.toByteArray();
    case ClasseTipo::Outro: return valor;
    }
    return valor;
}

} // namespace qv::db

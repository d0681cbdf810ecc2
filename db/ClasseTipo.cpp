/*
 * Converts between PostgreSQL values and QVariant, grouped by the ClasseTipo that classeDoTipo
 * derives from a type OID. valorDoTexto parses the server's text output strictly, and
 * textoDoParametro renders a QVariant as parameter text. lerNaClasse coerces a caller's value into
 * a class more loosely, taking text, numbers and Qt date types. Failures raise ErroValorInvalido:
 * without a column on the paths that parse or render text, and naming the column in lerNaClasse.
 */
#include "db/ClasseTipo.h"

#include "db/DataHora.h"
#include "db/ErroValorInvalido.h"
#include "db/TextoNumerico.h"

#include <QTime>
#include <cmath>

namespace qv::db {

namespace {
// Built-in type OIDs (pg_type.h); fixed since the early releases.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestamptz = 1184,
    kTimetz = 1266,
};

// Only called for OIDs in the DataHora class; kTimestamp takes the default branch.
DataHora::Tipo tipoDataHora(unsigned oid) {
    switch (oid) {
    case kDate:
        return DataHora::Tipo::Data;
    case kTime:
        return DataHora::Tipo::Hora;
    case kTimetz:
        return DataHora::Tipo::HoraComFuso;
    case kTimestamptz:
        return DataHora::Tipo::CarimboComFuso;
    default:
        return DataHora::Tipo::Carimbo;
    }
}

template <typename T>
QVariant ouFalha(const std::optional<T>& valor, const char* texto, int tamanho,
                 CodificacaoTexto codificacao) {
    // The message shows the raw server text, decoded with the connection's codec.
    if (!valor) throw ErroValorInvalido({}, decodificaTexto(codificacao, texto, tamanho));
    return QVariant::fromValue(*valor);
}

// What the message shows of a value that did not convert.
QString textoDoValor(const QVariant& valor) {
    // Falls back to the type name when the value has no text form.
    return valor.canConvert<QString>() ? valor.toString() : QString::fromLatin1(valor.typeName());
}

bool ehTexto(const QVariant& valor) {
    return valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray;
}

std::optional<qlonglong> inteiroDe(const QVariant& valor) {
    if (ehTexto(valor)) {
        const QByteArray t = valor.toString().toUtf8();
        if (const auto i = lerInteiro(t)) return *i;
        // numeric text such as "12.00" still holds a whole number.
        const auto d = lerFlutuante(t);
        // Example: "12.00" fails lerInteiro, reads as 12.0, has no fraction and yields 12, while
        // "12.5" fails the trunc test. The 9.2e18 bound keeps the cast inside qlonglong's range.
        if (d && std::trunc(*d) == *d && std::abs(*d) < 9.2e18) return qlonglong(*d);
        return std::nullopt;
    }
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double d = valor.toDouble();
        // NaN, infinities and magnitudes beyond qlonglong are refused here, before toLongLong sees
        // them.
        if (!std::isfinite(d) || std::abs(d) >= 9.2e18) return std::nullopt;
    }
    bool ok = false;
    const qlonglong i = valor.toLongLong(&ok);
    return ok ? std::optional(i) : std::nullopt;
}

std::optional<bool> logicoDe(const QVariant& valor) {
    if (valor.typeId() == QMetaType::Bool) return valor.toBool();
    if (ehTexto(valor)) {
        // The spellings the server itself takes for a boolean.
        const QString t = valor.toString().trimmed().toLower();
        for (const char* v : {"t", "true", "y", "yes", "on", "1"})
            if (t == QLatin1String(v)) return true;
        for (const char* f : {"f", "false", "n", "no", "off", "0"})
            if (t == QLatin1String(f)) return false;
        return std::nullopt;
    }
    bool ok = false;
    const double d = valor.toDouble(&ok);
    return ok ? std::optional(d != 0) : std::nullopt;
}

std::optional<double> flutuanteDe(const QVariant& valor) {
    // Text is parsed by lerFlutuante rather than by QVariant's own conversion.
    if (ehTexto(valor)) return lerFlutuante(valor.toString().toUtf8());
    bool ok = false;
    const double d = valor.toDouble(&ok);
    return ok ? std::optional(d) : std::nullopt;
}

std::optional<DataHora> dataHoraDe(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return DataHora::doQDateTime(valor.toDateTime());
    case QMetaType::QDate:
        if (!valor.toDate().isValid()) return std::nullopt;
        return DataHora::data(valor.toDate());
    case QMetaType::QTime:
        if (!valor.toTime().isValid()) return std::nullopt;
        // Milliseconds since midnight times 1000; for example, 01:00 gives 3600000000.
        return DataHora::hora(valor.toTime().msecsSinceStartOfDay() * 1000LL);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return DataHora::doTexto(valor.toString().toUtf8());
    default:
        if (valor.metaType() == QMetaType::fromType<DataHora>()) return valor.value<DataHora>();
        return std::nullopt;
    }
}

template <typename T>
QVariant ouFalhaNaColuna(const std::optional<T>& lido, const QVariant& valor,
                         const QString& coluna) {
    if (!lido) throw ErroValorInvalido(coluna, textoDoValor(valor));
    return QVariant::fromValue(*lido);
}
} // namespace

// Any OID not listed falls to Outro.
ClasseTipo classeDoTipo(unsigned oid) {
    switch (oid) {
    case kText:
    case kVarchar:
    case kBpchar:
    case kName:
        return ClasseTipo::Texto;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return ClasseTipo::Inteiro;
    case kBool:
        return ClasseTipo::Logico;
    case kFloat4:
    case kFloat8:
    case kMoney:
        return ClasseTipo::Flutuante;
    case kDate:
    case kTime:
    case kTimestamp:
    case kTimestamptz:
    case kTimetz:
        return ClasseTipo::DataHora;
    case kBytea:
    case kChar:
        return ClasseTipo::Bytes;
    default:
        return ClasseTipo::Outro;
    }
}

QVariant valorVazio(ClasseTipo classe) {
    switch (classe) {
    case ClasseTipo::Texto:
        return QString();
    case ClasseTipo::Inteiro:
        return qlonglong(0);
    case ClasseTipo::Logico:
        return false;
    case ClasseTipo::Flutuante:
        return 0.0;
    case ClasseTipo::DataHora:
        return QVariant::fromValue(DataHora());
    case ClasseTipo::Bytes:
        return QByteArray();
    case ClasseTipo::Outro:
        return {};
    }
    // Reached only if classe holds a value outside the enumerators.
    return {};
}

QVariant valorDoTexto(unsigned oid, const char* texto, int tamanho, CodificacaoTexto codificacao) {
    const QByteArrayView bruto(texto, tamanho);
    switch (classeDoTipo(oid)) {
    case ClasseTipo::Texto:
    case ClasseTipo::Outro:
        return decodificaTexto(codificacao, texto, tamanho);
    case ClasseTipo::Inteiro:
        return ouFalha(lerInteiro(bruto), texto, tamanho, codificacao);
    case ClasseTipo::Logico:
        // Only the exact bytes t and f are accepted; anything else raises.
        if (bruto == "t" || bruto == "f") return bruto == "t";
        return ouFalha(std::optional<bool>(), texto, tamanho, codificacao);
    case ClasseTipo::Flutuante:
        return ouFalha(oid == kMoney ? lerMoney(bruto) : lerFlutuante(bruto), texto, tamanho,
                       codificacao);
    case ClasseTipo::DataHora:
        return ouFalha(DataHora::doTexto(tipoDataHora(oid), bruto), texto, tamanho, codificacao);
    case ClasseTipo::Bytes:
        // A "char" keeps its raw bytes unparsed; bytea text goes through lerBytea.
        if (oid == kChar) return QByteArray(texto, tamanho);
        return ouFalha(lerBytea(bruto), texto, tamanho, codificacao);
    }
    return {};
}

QByteArray textoDoParametro(const QVariant& valor, CodificacaoTexto codificacao) {
    // A null array is what callers read as SQL NULL; an empty but non-null array is an empty
    // value.
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Spelled as PostgreSQL's float input accepts them.
        if (std::isnan(d)) return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        // 17 significant digits let the double read back unchanged; for example, 0.1 is sent as
        // 0.10000000000000001.
        return QByteArray::number(d, 'g', 17);
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: {
        // A QDateTime goes with its UTC offset, so a timestamptz column stores
        // the same instant whatever the session's zone; a timestamp column
        // takes its date and time and ignores the offset.
        const std::optional<DataHora> d = dataHoraDe(valor);
        if (!d) throw ErroValorInvalido({}, textoDoValor(valor));
        return d->texto();
    }
    case QMetaType::QByteArray:
        // bytea hex input form: the bytes 0x01 0xFF become \x01ff.
        return QByteArrayLiteral("\\x") + valor.toByteArray().toHex();
    default:
        break;
    }
    if (valor.metaType() == QMetaType::fromType<DataHora>()) return valor.value<DataHora>().texto();
    // Anything else goes through its text form and the connection's codec. A character the codec
    // lacks raises with the whole text.
    if (!valor.canConvert<QString>()) throw ErroValorInvalido({}, textoDoValor(valor));
    const QString texto = valor.toString();
    QByteArray bytes;
    if (!codificaTexto(codificacao, texto, &bytes)) throw ErroValorInvalido({}, texto);
    return bytes;
}

QVariant lerNaClasse(const QVariant& valor, ClasseTipo classe, const QString& coluna) {
    // NULL yields the class's empty value, so a null Inteiro reads as 0 and a null Outro as an
    // invalid QVariant.
    if (!valor.isValid() || valor.isNull()) return valorVazio(classe);
    switch (classe) {
    case ClasseTipo::Texto:
        if (!valor.canConvert<QString>()) throw ErroValorInvalido(coluna, textoDoValor(valor));
        return valor.toString();
    case ClasseTipo::Inteiro:
        return ouFalhaNaColuna(inteiroDe(valor), valor, coluna);
    case ClasseTipo::Logico:
        return ouFalhaNaColuna(logicoDe(valor), valor, coluna);
    case ClasseTipo::Flutuante:
        return ouFalhaNaColuna(flutuanteDe(valor), valor, coluna);
    case ClasseTipo::DataHora:
        return ouFalhaNaColuna(dataHoraDe(valor), valor, coluna);
    case ClasseTipo::Bytes:
        if (!valor.canConvert<QByteArray>()) throw ErroValorInvalido(coluna, textoDoValor(valor));
        return valor.toByteArray();
    case ClasseTipo::Outro:
        // Outro returns the value unchanged, whatever its type.
        return valor;
    }
    return valor;
}

} // namespace qv::db

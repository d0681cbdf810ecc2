/*
 * Maps each scalar property type to a TraitsValor specialization with four members. tipo names its
 * TipoValor kind, armazena stores a NoJson node into the property, escreve appends its JSON text,
 * and vazio tells whether it holds the type's empty value. A type with no specialization hits the
 * primary template, which has no definition, so such a property fails to compile. Numbers are read
 * from the node's text through the strict TextoNumero readers, and the three date types share one
 * implementation built on DataJson's date-time form.
 */
#pragma once

#include "persistence/DataJson.h"
#include "persistence/Moeda.h"
#include "persistence/NoJson.h"
#include "persistence/TextoJson.h"
#include "persistence/TextoNumero.h"
#include "persistence/TipoValor.h"
#include "platform/Erro.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QTime>

#include <cmath>
#include <limits>
#include <type_traits>

// How each scalar value type is stored from a JSON value, written as JSON and
// judged empty. armazena() returns false when the value leaves the property
// unchanged and raises qv::Erro when it cannot be stored.
namespace qv {

// The second parameter lets a specialization be picked through enable_if, as the scoped-enum one
// is.
template <class T, class = void> struct TraitsValor; // no mapping for this type

namespace traits {

inline void escreveNulo(QString& saida) {
    saida += QLatin1String("null");
}

template <class I> bool armazenaInteiro(I& destino, const NoJson& no) {
    const QString texto = no.comoTexto();
    // Null or empty text leaves the property unchanged and answers false. Any other text must be a
    // whole integer within I's range, so "3000000000" into a qint32 raises the integer error.
    if (no.ehNulo() || texto.isEmpty()) return false;
    const auto n =
        TextoNumero::leInteiro(texto, std::numeric_limits<I>::min(), std::numeric_limits<I>::max());
    if (!n) throw Erro(TextoNumero::erroInteiro(texto));
    // The cast loses nothing, because leInteiro already checked I's limits.
    destino = static_cast<I>(*n);
    return true;
}

// Dates in all three property types go through the date-time form.
template <class T, QDateTime (*paraDataHora)(const T&), T (*deDataHora)(const QDateTime&)>
struct TraitsData {
    static bool armazena(T& destino, const NoJson& no) {
        // Null stores DataJson's zero date-time and still answers true, so null resets a date
        // rather than leaving it.
        destino = deDataHora(no.ehNulo() ? DataJson::zero() : DataJson::le(no.comoTexto()));
        return true;
    }
    static void escreve(const T& valor, QString& saida) {
        // When DataJson::escreve gives no text, the property is written as null.
        if (const auto texto = DataJson::escreve(paraDataHora(valor)))
            TextoJson::aspas(*texto, saida);
        else
            escreveNulo(saida);
    }
    // A date is empty when its date-time form is DataJson's zero, the value that null stores.
    static bool vazio(const T& valor) { return DataJson::ehZero(paraDataHora(valor)); }
};

inline QDateTime identidade(const QDateTime& v) {
    return v;
}

// std::is_scoped_enum is C++23.
template <class E> constexpr bool ehEnumEscopado() {
    if constexpr (std::is_enum_v<E>)
        return !std::is_convertible_v<E, std::underlying_type_t<E>>;
    else
        return false;
}

} // namespace traits

template <> struct TraitsValor<qint32> {
    static constexpr TipoValor tipo = TipoValor::Inteiro32;
    static bool armazena(qint32& destino, const NoJson& no) {
        return traits::armazenaInteiro(destino, no);
    }
    static void escreve(qint32 valor, QString& saida) { saida += QString::number(valor); }
    static bool vazio(qint32 valor) { return valor == 0; }
};

template <> struct TraitsValor<qint64> {
    static constexpr TipoValor tipo = TipoValor::Inteiro64;
    static bool armazena(qint64& destino, const NoJson& no) {
        return traits::armazenaInteiro(destino, no);
    }
    static void escreve(qint64 valor, QString& saida) { saida += QString::number(valor); }
    static bool vazio(qint64 valor) { return valor == 0; }
};

template <class E> struct TraitsValor<QFlags<E>> {
    using Int = typename QFlags<E>::Int;
    static constexpr TipoValor tipo = TipoValor::Conjunto;
    static bool armazena(QFlags<E>& destino, const NoJson& no) {
        Int n = 0;
        // Reads through the flags' Int, so a null or empty node leaves the set unchanged and any
        // in-range bit pattern is accepted.
        if (!traits::armazenaInteiro(n, no)) return false;
        destino = QFlags<E>::fromInt(n);
        return true;
    }
    static void escreve(QFlags<E> valor, QString& saida) {
        saida += QString::number(valor.toInt());
    }
    static bool vazio(QFlags<E> valor) { return valor.toInt() == 0; }
};

template <> struct TraitsValor<QString> {
    static constexpr TipoValor tipo = TipoValor::Texto;
    static bool armazena(QString& destino, const NoJson& no) {
        destino = no.comoTexto(); // empty for null
        return true;
    }
    static void escreve(const QString& valor, QString& saida) { TextoJson::aspas(valor, saida); }
    static bool vazio(const QString& valor) { return valor.isEmpty(); }
};

template <> struct TraitsValor<QChar> {
    static constexpr TipoValor tipo = TipoValor::Caractere;
    static bool armazena(QChar& destino, const NoJson& no) {
        const QString texto = no.comoTexto();
        // Only the first UTF-16 unit is kept: "abc" stores 'a', and empty text or null stores the
        // null QChar.
        destino = texto.isEmpty() ? QChar() : texto.front();
        return true;
    }
    static void escreve(QChar valor, QString& saida) {
        // The null QChar is written as "", which armazena reads back as the null QChar.
        TextoJson::aspas(valor.isNull() ? QStringView() : QStringView(&valor, 1), saida);
    }
    static bool vazio(QChar valor) { return valor.isNull(); }
};

template <> struct TraitsValor<bool> {
    static constexpr TipoValor tipo = TipoValor::Booleano;
    static bool armazena(bool& destino, const NoJson& no) {
        // Null leaves the value unchanged. Other text goes through leBooleano, so "1" and "-5" are
        // true, "0" is false and "yes" raises the Boolean error.
        if (no.ehNulo()) return false;
        const QString texto = no.comoTexto();
        const auto b = TextoNumero::leBooleano(texto);
        if (!b) throw Erro(TextoNumero::erroBooleano(texto));
        destino = *b;
        return true;
    }
    static void escreve(bool valor, QString& saida) {
        saida += valor ? QLatin1String("true") : QLatin1String("false");
    }
    // A Boolean never reports empty, so false counts as a value.
    static bool vazio(bool) { return false; }
};

// Scoped enumerations only: their whole underlying range is a valid value.
template <class E> struct TraitsValor<E, std::enable_if_t<traits::ehEnumEscopado<E>()>> {
    using Int = std::underlying_type_t<E>;
    static constexpr TipoValor tipo = TipoValor::Enumeracao;
    static bool armazena(E& destino, const NoJson& no) {
        Int n{};
        if (no.ehNulo() || !traits::armazenaInteiro(n, no)) return false;
        destino = static_cast<E>(n);
        return true;
    }
    static void escreve(E valor, QString& saida) {
        saida += QString::number(static_cast<qint64>(valor));
    }
    static bool vazio(E) { return false; }
};

template <> struct TraitsValor<double> {
    static constexpr TipoValor tipo = TipoValor::Double;
    static bool armazena(double& destino, const NoJson& no) {
        // Unlike the integer types, null stores 0 and counts as a change.
        if (no.ehNulo()) {
            destino = 0;
            return true;
        }
        const QString texto = no.comoTexto();
        const auto d = TextoNumero::leDouble(texto);
        if (!d) throw Erro(TextoNumero::erroDouble(texto));
        destino = *d;
        return true;
    }
    // JSON has no infinity or NaN.
    static void escreve(double valor, QString& saida) {
        // Infinity and NaN are written as null, which armazena reads back as 0.
        if (std::isfinite(valor))
            saida += TextoNumero::escreveDouble(valor);
        else
            traits::escreveNulo(saida);
    }
    static bool vazio(double) { return false; }
};

template <> struct TraitsValor<Moeda> {
    static constexpr TipoValor tipo = TipoValor::Moeda;
    static bool armazena(Moeda& destino, const NoJson& no) {
        // Null resets to a default Moeda; text that Moeda::deTexto rejects raises the floating
        // point message.
        if (no.ehNulo()) {
            destino = Moeda();
            return true;
        }
        const QString texto = no.comoTexto();
        const auto m = Moeda::deTexto(texto);
        if (!m) throw Erro(TextoNumero::erroDouble(texto));
        destino = *m;
        return true;
    }
    static void escreve(Moeda valor, QString& saida) { saida += valor.texto(); }
    static bool vazio(Moeda) { return false; }
};

template <>
struct TraitsValor<QDateTime>
    : traits::TraitsData<QDateTime, traits::identidade, traits::identidade> {
    static constexpr TipoValor tipo = TipoValor::DataHora;
};

template <>
struct TraitsValor<QDate> : traits::TraitsData<QDate, DataJson::deData, DataJson::paraData> {
    static constexpr TipoValor tipo = TipoValor::Data;
};

template <>
struct TraitsValor<QTime> : traits::TraitsData<QTime, DataJson::deHora, DataJson::paraHora> {
    static constexpr TipoValor tipo = TipoValor::Hora;
};

} // namespace qv

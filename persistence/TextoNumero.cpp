/*
 * Strict text readers for integers, doubles and Booleans that answer nullopt instead of raising,
 * plus the error texts callers raise with; leBooleano falls back to leInteiro for numeric forms.
 */
#include "persistence/TextoNumero.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qv::TextoNumero {

std::optional<qint64> leInteiro(QStringView texto, qint64 minimo, qint64 maximo) {
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) negativo = texto[i++] == u'-';
    // Empty text, or a sign on its own, is refused.
    if (i == texto.size()) return std::nullopt;
    // Accumulated as a magnitude so the most negative value fits.
    constexpr quint64 kLimite = static_cast<quint64>(std::numeric_limits<qint64>::max()) + 1;
    quint64 magnitude = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        const quint64 d = c.unicode() - u'0';
        // This refuses, before multiplying, any digit that would take the result past 2^63. From
        // magnitude 922337203685477580 the digit 8 gives exactly 2^63 and passes, while 9 is
        // refused.
        if (magnitude > (kLimite - d) / 10) return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    // 2^63 exists only as a negative value; for it the unsigned negation below yields the qint64
    // minimum.
    if (!negativo && magnitude == kLimite) return std::nullopt;
    const qint64 valor =
        negativo ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
    if (valor < minimo || valor > maximo) return std::nullopt;
    return valor;
}

std::optional<double> leDouble(QStringView texto) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(texto.size()));
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        const bool permitido = (u >= u'0' && u <= u'9') || u == u'-' || u == u'+' || u == u'.' ||
                               u == u'e' || u == u'E';
        // Anything but digits, signs, '.', 'e' or 'E' fails at once. This rejects blanks, commas,
        // "inf" and "nan", and keeps the cast to char lossless.
        if (!permitido) return std::nullopt;
        bytes.push_back(static_cast<char>(u));
    }
    // from_chars takes no leading '+'.
    const char* inicio = bytes.data();
    const char* fim = inicio + bytes.size();
    if (inicio != fim && *inicio == '+') {
        ++inicio;
        // Refuses "+-1", which from_chars would otherwise read as -1 once the first '+' is
        // skipped.
        if (inicio != fim && (*inicio == '+' || *inicio == '-')) return std::nullopt;
    }
    double valor = 0;
    const auto [resto, erro] = std::from_chars(inicio, fim, valor);
    // The whole text must be consumed, and the value must be finite; from_chars reports an
    // out-of-range text such as 1e400 as an error.
    if (erro != std::errc() || resto != fim || !std::isfinite(valor)) return std::nullopt;
    return valor;
}

std::optional<bool> leBooleano(QStringView texto) {
    if (texto.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (texto.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    if (const auto n = leInteiro(texto, std::numeric_limits<qint64>::min(),
                                 std::numeric_limits<qint64>::max()))
        return *n != 0;
    return std::nullopt;
}

QString escreveDouble(double valor) {
    return QString::number(valor, 'g', QLocale::FloatingPointShortest);
}

QString erroInteiro(QStringView texto) {
    return QStringLiteral("'%1' is not a valid integer value").arg(texto);
}

QString erroDouble(QStringView texto) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(texto);
}

QString erroBooleano(QStringView texto) {
    return QStringLiteral("'%1' is not a valid boolean value").arg(texto);
}

} // namespace qv::TextoNumero

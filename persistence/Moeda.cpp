#include "persistence/Moeda.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

bool ehDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Plain "[-+]digits[.digits]" read exactly; nothing for any other form.
std::optional<Moeda> decimalExato(QStringView texto) {
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) negativo = texto[i++] == u'-';
    constexpr qint64 kLimite = std::numeric_limits<qint64>::max();
    qint64 inteiro = 0;
    qsizetype digitos = 0;
    for (; i < texto.size() && ehDigito(texto[i]); ++i, ++digitos) {
        const int d = texto[i].unicode() - u'0';
        if (inteiro > (kLimite / Moeda::kEscala - d) / 10) return std::nullopt;
        inteiro = inteiro * 10 + d;
    }
    qint64 fracao = 0;
    int casas = 0;
    int seguinte = -1; // fifth decimal, for rounding
    bool restoNaoZero = false;
    if (i < texto.size() && texto[i] == u'.') {
        ++i;
        for (; i < texto.size() && ehDigito(texto[i]); ++i, ++digitos) {
            const int d = texto[i].unicode() - u'0';
            if (casas < 4) {
                fracao = fracao * 10 + d;
                ++casas;
            } else if (seguinte < 0) {
                seguinte = d;
            } else if (d != 0) {
                restoNaoZero = true;
            }
        }
    }
    if (digitos == 0 || i != texto.size()) return std::nullopt;
    for (; casas < 4; ++casas)
        fracao *= 10;
    // Unsigned: the largest whole part with four decimals passes the signed range.
    quint64 valor = static_cast<quint64>(inteiro) * Moeda::kEscala + static_cast<quint64>(fracao);
    // Halves to even, as the conversion from a floating-point value does.
    if (seguinte > 5 || (seguinte == 5 && (restoNaoZero || (valor % 2) != 0))) ++valor;
    constexpr quint64 kMaximo = static_cast<quint64>(kLimite);
    if (valor > (negativo ? kMaximo + 1 : kMaximo)) return std::nullopt;
    // Two's complement wrap, well defined since C++20, also gives the minimum.
    return Moeda::daEscala(static_cast<qint64>(negativo ? 0 - valor : valor));
}

} // namespace

std::optional<Moeda> Moeda::deDouble(double valor) {
    if (!std::isfinite(valor)) return std::nullopt;
    const double escalado = std::nearbyint(valor * kEscala);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (escalado >= 9223372036854775808.0 || escalado < -9223372036854775808.0) return std::nullopt;
    return daEscala(static_cast<qint64>(escalado));
}

std::optional<Moeda> Moeda::deTexto(QStringView texto) {
    if (const auto exato = decimalExato(texto)) return exato;
    // Exponent forms go through a double; the digits allowed for a number
    // stop there anyway.
    for (const QChar c : texto) {
        if (!ehDigito(c) && c != u'-' && c != u'+' && c != u'.' && c != u'e' && c != u'E')
            return std::nullopt;
    }
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok) return std::nullopt;
    return deDouble(valor);
}

QString Moeda::texto() const {
    const bool negativo = valor_ < 0;
    // Unsigned so that the most negative value has a magnitude too.
    const quint64 magnitude =
        negativo ? 0 - static_cast<quint64>(valor_) : static_cast<quint64>(valor_);
    QString saida = QString::number(magnitude / kEscala);
    quint64 fracao = magnitude % kEscala;
    if (fracao != 0) {
        QString casas = QStringLiteral("%1").arg(fracao, 4, 10, QLatin1Char('0'));
        while (casas.endsWith(QLatin1Char('0')))
            casas.chop(1);
        saida += QLatin1Char('.') + casas;
    }
    return negativo ? QLatin1Char('-') + saida : saida;
}

} // namespace qv

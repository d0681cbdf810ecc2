/*
 * Strict readers for the server's text of integers, floating numbers, money and bytea. Integers
 * and floats go straight to std::from_chars over the whole view. Money is rewritten into a plain
 * decimal and handed to the float reader. Bytea is decoded into raw bytes from either its hex form
 * or its escape form.
 */
#include "db/TextoNumerico.h"

#include <charconv>

namespace qv::db {

namespace {
bool digito(char c) {
    return c >= '0' && c <= '9';
}

int valorHex(char c) {
    if (digito(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool octal(char c) {
    return c >= '0' && c <= '7';
}

template <typename T> std::optional<T> doChars(QByteArrayView texto) {
    T valor{};
    const char* fim = texto.data() + texto.size();
    // from_chars takes no leading '+' and no blanks, nor does the server print them.
    const auto [ate, erro] = std::from_chars(texto.data(), fim, valor);
    // Anything left after the number, as in "12 ", fails. For floats, from_chars also accepts inf,
    // infinity and nan in any case, which covers the server's NaN and Infinity.
    if (texto.isEmpty() || erro != std::errc() || ate != fim) return std::nullopt;
    return valor;
}

std::optional<QByteArray> lerByteaEscape(QByteArrayView t) {
    QByteArray bytes;
    bytes.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        // Only two escapes exist: a backslash followed by another stands for one backslash, and a
        // backslash with three octal digits, the first at most 3, stands for that byte. For
        // example, 377 is 3*64+7*8+7 = 255, which fits a byte.
        if (t[i] != '\\') {
            bytes.append(t[i++]);
        } else if (i + 1 < t.size() && t[i + 1] == '\\') {
            bytes.append('\\');
            i += 2;
        } else if (i + 3 < t.size() && octal(t[i + 1]) && octal(t[i + 2]) && octal(t[i + 3]) &&
                   t[i + 1] <= '3') {
            bytes.append(
                char(((t[i + 1] - '0') << 6) | ((t[i + 2] - '0') << 3) | (t[i + 3] - '0')));
            i += 4;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}
} // namespace

std::optional<qint64> lerInteiro(QByteArrayView texto) {
    return doChars<qint64>(texto);
}

std::optional<double> lerFlutuante(QByteArrayView texto) {
    return doChars<double>(texto);
}

std::optional<double> lerMoney(QByteArrayView texto) {
    QByteArrayView t = texto;
    bool negativo = false;
    // Parentheses or a leading '-' mark a negative amount: "($1,234.56)" becomes "-1234.56" and
    // then -1234.56.
    if (t.startsWith('(') && t.endsWith(')')) {
        negativo = true;
        t = t.sliced(1, t.size() - 2);
    } else if (t.startsWith('-')) {
        negativo = true;
        t = t.sliced(1);
    }
    if (t.startsWith('$')) t = t.sliced(1);
    // Digits with "," between groups, then an optional "." and the cents.
    QByteArray limpo = negativo ? QByteArray("-") : QByteArray();
    qsizetype i = 0;
    for (; i < t.size() && t[i] != '.'; ++i) {
        if (digito(t[i])) {
            limpo.append(t[i]);
        } else if (t[i] != ',' || i == 0 || !digito(t[i - 1]) || i + 1 >= t.size() ||
                   !digito(t[i + 1])) {
            return std::nullopt;
        }
    }
    // An empty whole part, as in "$.50" or "$", fails, and so does a '.' with nothing after it.
    if (i == 0) return std::nullopt;
    if (i < t.size()) {
        if (i + 1 >= t.size()) return std::nullopt;
        limpo.append('.');
        for (++i; i < t.size(); ++i) {
            if (!digito(t[i])) return std::nullopt;
            limpo.append(t[i]);
        }
    }
    return lerFlutuante(limpo);
}

std::optional<QByteArray> lerBytea(QByteArrayView texto) {
    if (!texto.startsWith("\\x")) return lerByteaEscape(texto);
    const QByteArrayView hex = texto.sliced(2);
    // Each byte takes two hex digits, so "\x00ff" gives 0x00 and 0xff. An odd count fails, and
    // "\x" alone gives an empty array.
    if (hex.size() % 2 != 0) return std::nullopt;
    QByteArray bytes(hex.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int alto = valorHex(hex[2 * i]);
        const int baixo = valorHex(hex[2 * i + 1]);
        if (alto < 0 || baixo < 0) return std::nullopt;
        bytes[i] = char(alto << 4 | baixo);
    }
    return bytes;
}

} // namespace qv::db

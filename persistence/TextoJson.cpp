#include "persistence/TextoJson.h"

namespace qv::TextoJson {

namespace {

void escapeU(char16_t u, QString& saida) {
    saida += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
}

} // namespace

void aspas(QStringView texto, QString& saida) {
    saida += QLatin1Char('"');
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        switch (u) {
        case u'"':
            saida += QLatin1String("\\\"");
            continue;
        case u'\\':
            saida += QLatin1String("\\\\");
            continue;
        case u'\b':
            saida += QLatin1String("\\b");
            continue;
        case u'\f':
            saida += QLatin1String("\\f");
            continue;
        case u'\n':
            saida += QLatin1String("\\n");
            continue;
        case u'\r':
            saida += QLatin1String("\\r");
            continue;
        case u'\t':
            saida += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        if (u < 0x20) {
            escapeU(u, saida);
        } else if (QChar::isHighSurrogate(u) && i + 1 < texto.size() &&
                   QChar::isLowSurrogate(texto[i + 1].unicode())) {
            // A high surrogate followed by a low one is a valid pair, so both units are copied and
            // the index steps past the low one.
            saida += texto[i];
            saida += texto[++i];
        } else if (QChar::isSurrogate(u)) {
            // A surrogate that reaches this branch has no partner, which UTF-8 cannot encode, so
            // it is written as an escape.
            escapeU(u, saida);
        } else {
            saida += texto[i];
        }
    }
    saida += QLatin1Char('"');
}

QString aspas(QStringView texto) {
    QString saida;
    aspas(texto, saida);
    return saida;
}

} // namespace qv::TextoJson

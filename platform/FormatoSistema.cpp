#include "platform/FormatoSistema.h"

namespace qv::FormatoSistema {

QString formatoDataCurta() {
    return QStringLiteral("dd/MM/yyyy");
}

QString formatoHoraLonga() {
    return QStringLiteral("HH:mm:ss");
}

QString formataDataHora(const QDateTime& momento) {
    return momento.toString(formatoDataCurta() + QLatin1Char(' ') + formatoHoraLonga());
}

QDate lerDataCurta(const QString& texto) {
    // The form is fixed width; anything else (blanks, two-digit years) is refused
    // rather than guessed.
    if (texto.size() != 10) return {};
    return QDate::fromString(texto, formatoDataCurta());
}

QString formataDecimal(double valor) {
    // Fifteen significant digits, shortest form: the way the countdown and the
    // other plain numbers have always been shown.
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('.'), QChar(kSeparadorDecimal));
    return texto;
}

} // namespace qv::FormatoSistema

#include "persistence/DataJson.h"

namespace qv::DataJson {

namespace {

// The digits at 1-based positions [inicio, inicio + tamanho), or -1 when the
// text is shorter or one of them is not a digit.
int numeroEm(QStringView texto, qsizetype inicio, qsizetype tamanho) {
    if (inicio - 1 + tamanho > texto.size()) return -1;
    int valor = 0;
    for (qsizetype i = inicio - 1; i < inicio - 1 + tamanho; ++i) {
        const QChar c = texto[i];
        if (c < u'0' || c > u'9') return -1;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

std::optional<QDate> data(int ano, int mes, int dia) {
    if (ano < 1 || mes < 0 || dia < 0 || !QDate::isValid(ano, mes, dia)) return std::nullopt;
    return QDate(ano, mes, dia);
}

// Time of day at positions 12-13, 15-16, 18-19.
std::optional<QTime> horaEm(QStringView texto) {
    const int h = numeroEm(texto, 12, 2);
    const int n = numeroEm(texto, 15, 2);
    const int s = numeroEm(texto, 18, 2);
    if (h < 0 || n < 0 || s < 0 || !QTime::isValid(h, n, s)) return std::nullopt;
    return QTime(h, n, s);
}

// Fixed to UTC, which has no gaps: a local date-time on a day that starts
// with a clock change would move to another hour.
QDateTime dataHora(const QDate& data, const QTime& hora) {
    return QDateTime(data, hora, Qt::UTC);
}

} // namespace

QDateTime zero() {
    return dataHora(QDate(1899, 12, 30), QTime(0, 0));
}

// By its parts, so a value read as local time compares too.
bool ehZero(const QDateTime& valor) {
    return !valor.isValid() || (valor.date() == QDate(1899, 12, 30) && valor.time() == QTime(0, 0));
}

QDateTime le(QStringView texto) {
    const auto anoPrimeiro =
        data(numeroEm(texto, 1, 4), numeroEm(texto, 6, 2), numeroEm(texto, 9, 2));
    const auto diaPrimeiro =
        data(numeroEm(texto, 7, 4), numeroEm(texto, 4, 2), numeroEm(texto, 1, 2));
    const auto hora = horaEm(texto);
    if (anoPrimeiro && hora) return dataHora(*anoPrimeiro, *hora);
    if (anoPrimeiro) return dataHora(*anoPrimeiro, QTime(0, 0));
    if (diaPrimeiro && hora) return dataHora(*diaPrimeiro, *hora);
    if (diaPrimeiro) return dataHora(*diaPrimeiro, QTime(0, 0));
    return zero();
}

QDateTime deData(const QDate& data) {
    return data.isValid() ? dataHora(data, QTime(0, 0)) : zero();
}

QDateTime deHora(const QTime& hora) {
    return hora.isValid() ? dataHora(zero().date(), hora) : zero();
}

QDate paraData(const QDateTime& valor) {
    return ehZero(valor) ? QDate() : valor.date();
}

QTime paraHora(const QDateTime& valor) {
    return ehZero(valor) || valor.time() == QTime(0, 0) ? QTime() : valor.time();
}

std::optional<QString> escreve(const QDateTime& valor) {
    if (ehZero(valor)) return std::nullopt;
    const QTime hora = valor.time();
    if (hora.hour() == 0 && hora.minute() == 0 && hora.second() == 0 && hora.msec() == 0)
        return valor.toString(QStringLiteral("yyyy-MM-dd"));
    return valor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace qv::DataJson

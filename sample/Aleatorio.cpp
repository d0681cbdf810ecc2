/*
 * Implements the seeded generator as a counter advanced by a fixed step and passed through a
 * mixing function. Every draw method reduces proximo() to its range with integer or floating
 * arithmetic of its own, so one seed yields the same values everywhere.
 */
#include "sample/Aleatorio.h"

namespace qv::sample {

namespace {
// splitmix64: tiny, fast and of good quality for test data.
quint64 mistura(quint64 z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
constexpr quint64 kPasso = 0x9e3779b97f4a7c15ULL;
} // namespace

Aleatorio::Aleatorio(quint64 semente) : estado_(mistura(semente + kPasso)) {}

Aleatorio Aleatorio::ramo(quint64 rotulo) const {
    Aleatorio filho(0);
    // ramo is const and draws nothing from the parent; the child depends only on the parent's
    // current state and the mixed label.
    filho.estado_ = mistura(estado_ ^ mistura(rotulo * kPasso + 1));
    return filho;
}

quint64 Aleatorio::proximo() {
    estado_ += kPasso;
    return mistura(estado_);
}

size_t Aleatorio::indice(size_t tamanho) {
    return tamanho == 0 ? 0 : size_t(proximo() % quint64(tamanho));
}

int Aleatorio::inteiro(int minimo, int maximo) {
    return int(inteiroLongo(minimo, maximo));
}

qint64 Aleatorio::inteiroLongo(qint64 minimo, qint64 maximo) {
    if (maximo <= minimo) return minimo;
    // The span counts both ends: minimo 1 and maximo 6 give faixa 6 and results from 1 to 6, while
    // an empty or reversed range returns minimo.
    const quint64 faixa = quint64(maximo - minimo) + 1;
    return minimo + qint64(proximo() % faixa);
}

double Aleatorio::real(double minimo, double maximo) {
    // The high bits left after the shift are scaled into [0, 1), so maximo itself is never
    // returned.
    const double u = double(proximo() >> 11) * (1.0 / 9007199254740992.0);
    return minimo + (maximo - minimo) * u;
}

bool Aleatorio::chance(double probabilidade) {
    return real(0.0, 1.0) < probabilidade;
}

QString Aleatorio::digitos(int quantidade) {
    QString s;
    s.reserve(quantidade);
    for (int i = 0; i < quantidade; ++i)
        s.append(QChar(u'0' + char16_t(proximo() % 10)));
    return s;
}

} // namespace qv::sample

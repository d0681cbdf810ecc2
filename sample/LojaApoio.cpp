/*
 * Shared store helpers: a single number read back from a query, indexes spread into distinct
 * nine-digit values, and person names drawn from the seeded generator.
 */
#include "sample/LojaApoio.h"

#include "sample/Aleatorio.h"
#include "sample/TextosExemplo.h"

#include "db/Connection.h"
#include "db/Result.h"

namespace qv::sample::loja {

qint64 primeiroValor(db::Connection& c, const QString& sql, const db::Params& p) {
    const db::Result r = c.executa(sql, p);
    if (r.linhas() == 0 || r.nulo(0, 0)) return 0;
    return r.texto(0, 0).toLongLong();
}

// i -> base + i * m modulo 10^9 is one-to-one because m shares no factor with
// 10^9.
quint64 espalha(quint64 base, int i) {
    // Example: base 5 and i 2 give 5 + 774840978 = 774840983; results always stay below 10^9.
    return (base + quint64(i) * 387420489ULL) % 1000000000ULL;
}

QString sobrenome(Aleatorio& a) {
    return a.escolhe(sobrenomesExemplo());
}

QString nomePessoa(Aleatorio& a) {
    QString n = a.escolhe(prenomesExemplo()) + QLatin1Char(' ') + sobrenome(a);
    if (a.chance(0.5)) n += QLatin1Char(' ') + sobrenome(a);
    return n;
}

} // namespace qv::sample::loja

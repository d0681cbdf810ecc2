/*
 * Sums one checked item's rows per day and detail on the terminal and on the central database,
 * each side with one grouped query wrapped around the item's own SQL, and brings every amount to
 * one text form so the two sides can be compared as strings. agregaTerminal splits counts and sums
 * into delivered and waiting rows, and can also gather the codes and keys of the waiting rows.
 * agregaCentral binds those lists as array literals under `pendentes` and `chavespendentes`, so
 * when pending rows matter it runs after the terminal side. A null `desde` parameter keeps every
 * day.
 */
#include "conferencia/AgregadoConferencia.h"

#include "db/Connection.h"
#include "db/Result.h"

namespace qv {

namespace {

// Amounts summed as exact decimals: each double converts to the same decimal
// on both sides, so the sums agree whatever the order of the rows.
QString sqlTerminal(const QString& interno) {
    // Column layout the readers depend on: 0 day, 1 detail, 2–3 delivered count and sum, 4–5
    // waiting count and sum, 6 and 7 the waiting codes and keys joined with commas, with nulls
    // filtered out. Sums are cast to text, so the exact decimal reaches normalizaValor without
    // passing through a double.
    return QStringLiteral("select x.dia, x.detalhe, count(*) filter (where x.entregue), "
                          "coalesce(sum(x.valor::numeric) filter "
                          "(where x.entregue), 0)::text, count(*) filter (where not x.entregue), "
                          "coalesce(sum(x.valor::numeric) "
                          "filter (where not x.entregue), 0)::text, "
                          "array_to_string(array_agg(x.codigo) filter (where not "
                          "x.entregue and x.codigo is not null), ','), "
                          "array_to_string(array_agg(x.chave) filter (where not "
                          "x.entregue and x.chave is not null), ',') from (%1) x where cast(:desde "
                          "as date) is null or x.dia >= "
                          "cast(:desde as date) group by x.dia, x.detalhe")
        .arg(interno);
}

// Same day-and-detail grouping and the same layout for columns 2–3 as the terminal query, with no
// delivered split.
QString sqlCentral(const QString& interno) {
    return QStringLiteral("select x.dia, x.detalhe, count(*), coalesce(sum(x.valor::numeric), "
                          "0)::text from (%1) x "
                          "where cast(:desde as date) is null or x.dia >= cast(:desde as date) "
                          "group by x.dia, "
                          "x.detalhe")
        .arg(interno);
}

// A null day becomes an invalid QDate, which still works as a map key and gathers all undated rows
// under one entry.
ChaveDia chave(const db::Result& r, int linha) {
    return {r.nulo(linha, 0) ? QDate() : r.valor(linha, 0).toDate(), r.texto(linha, 1)};
}

// Reads the count from `coluna` and its sum from the column after it.
Totais totais(const db::Result& r, int linha, int coluna) {
    return {r.valor(linha, coluna).toLongLong(), normalizaValor(r.texto(linha, coluna + 1))};
}

// An invalid date binds as a null QVariant, which makes `cast(:desde as date) is null` true, so no
// day is filtered out.
QVariant data(const QDate& desde) {
    return desde.isValid() ? QVariant(desde) : QVariant();
}

// An empty string means that day had no waiting rows; without this check, split would add one
// empty item.
void acrescenta(QStringList& lista, const QString& texto) {
    if (!texto.isEmpty()) lista << texto.split(QLatin1Char(','));
}

// Both lists hold digits only: an integer array and a text array literal.
QString arranjo(const QStringList& itens) {
    // For example, codes 12 and 15 become "{12,15}", and an empty list gives "{}".
    return QLatin1Char('{') + itens.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

std::map<ChaveDia, TotaisTerminal> agregaTerminal(db::Connection& terminal,
                                                  const ItemConferido& item, const QDate& desde,
                                                  ChavesPendentes* pendentes) {
    const db::Result r =
        terminal.executa(sqlTerminal(item.terminal), {{QStringLiteral("desde"), data(desde)}});
    std::map<ChaveDia, TotaisTerminal> dias;
    for (int i = 0; i < r.linhas(); ++i) {
        // Each day and detail is one group in the query, so each map key is written once.
        dias[chave(r, i)] = {totais(r, i, 2), totais(r, i, 4)};
        if (pendentes) {
            acrescenta(pendentes->codigos, r.texto(i, 6));
            acrescenta(pendentes->chaves, r.texto(i, 7));
        }
    }
    return dias;
}

std::map<ChaveDia, Totais> agregaCentral(db::Connection& central, const ItemConferido& item,
                                         const QDate& desde, long long codcaixa,
                                         const ChavesPendentes& pendentes) {
    const db::Params parametros{{QStringLiteral("desde"), data(desde)},
                                {QStringLiteral("codcaixa"), codcaixa},
                                {QStringLiteral("pendentes"), arranjo(pendentes.codigos)},
                                {QStringLiteral("chavespendentes"), arranjo(pendentes.chaves)}};
    const db::Result r = central.executa(sqlCentral(item.central), parametros);
    std::map<ChaveDia, Totais> dias;
    for (int i = 0; i < r.linhas(); ++i)
        dias[chave(r, i)] = totais(r, i, 2);
    return dias;
}

// Trailing zeros are stripped only after a decimal point, so "100" stays "100". A blank value
// counts as "0". For example, "-0.00" loses its zeros to give "-0.", then the point to give "-0",
// which then becomes "0".
QString normalizaValor(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QStringLiteral("-0")) t = QStringLiteral("0");
    return t;
}

} // namespace qv

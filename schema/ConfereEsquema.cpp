/*
 * Checks a database against colunasRequeridas() in a single query. The result goes into
 * EsquemaAusente, which holds the count of missing columns and the first few of their names;
 * mensagem turns that into one log line.
 */
#include "schema/ConfereEsquema.h"

#include "db/Connection.h"
#include "schema/ColunasRequeridas.h"

namespace qv {

// For example, a total of 8 with 5 names listed gives the five names joined by commas, followed by
// " e mais 3".
QString EsquemaAusente::mensagem() const {
    if (completo()) return {};
    QString texto = QStringLiteral("Banco de dados sem as colunas exigidas pela sincronização: ") +
                    primeiras.join(QStringLiteral(", "));
    if (total > primeiras.size())
        texto += QStringLiteral(" e mais %1").arg(total - primeiras.size());
    return texto;
}

// The whole list travels as one comma-joined parameter and is split back on the server. "with
// ordinality" keeps each name's position, so the rows return in colunasRequeridas order.
EsquemaAusente ConfereEsquema(db::Connection& conexao, int maximoListado) {
    // to_regclass resolves each table name through the search path, as the
    // cycles' statements do; a missing table leaves all its columns missing.
    const db::Result r = conexao.executa(
        QStringLiteral(
            "select r.nome from unnest(string_to_array(:lista, ',')) with ordinality as r(nome, n)"
            " where not exists (select 1 from pg_attribute a join pg_class t on t.oid = a.attrelid"
            "  where t.oid = to_regclass(quote_ident(split_part(r.nome, '.', 1))) and t.relkind in "
            "('r', 'p')"
            "  and a.attname = split_part(r.nome, '.', 2) and a.attnum > 0 and not a.attisdropped)"
            " order by r.n"),
        {{QStringLiteral("lista"), colunasRequeridas().join(QLatin1Char(','))}});
    EsquemaAusente ausente;
    // total counts every missing column even when maximoListado caps the names kept; a
    // maximoListado of zero or less keeps no names but still reports the count.
    ausente.total = r.linhas();
    for (int i = 0; i < r.linhas() && i < maximoListado; ++i)
        ausente.primeiras << r.texto(i, 0);
    return ausente;
}

} // namespace qv

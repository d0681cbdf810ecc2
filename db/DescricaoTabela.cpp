/*
 * Reads a table's columns from the PostgreSQL catalog into a DescricaoTabela. sqlDescricaoTabela
 * builds the catalog query for the server's version. leDescricaoTabela runs that query with the
 * quoted table name and turns each row into a ColunaTabela. indice then finds a column by name.
 */
#include "db/DescricaoTabela.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identificador.h"
#include "db/PgHandles.h"

namespace qv::db {

// This is a linear scan, so if two columns differ only in case, the one earlier in table order
// wins.
int DescricaoTabela::indice(const QString& nome) const {
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString sqlDescricaoTabela(int versaoServidor) {
    // Identity columns came with 10, generated columns with 12: an older
    // catalog has neither column, and no such table to describe.
    const bool identidade = versaoServidor >= 100000;
    const bool geradas = versaoServidor >= 120000;
    // Each row has six columns, which leDescricaoTabela reads by position: name, type OID,
    // default, primary key, identity, and identity always. On version 12 and later, generated
    // columns are left out.
    return QStringLiteral(
               "select a.attname, a.atttypid::int8,"
               "       %1,"
               "       coalesce(a.attnum = any(i.indkey::int2[]), false),"
               "       %2"
               "  from pg_attribute a"
               "  left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
               "  left join pg_index i on i.indrelid = a.attrelid and i.indisprimary"
               " where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped"
               "%3"
               " order by a.attnum")
        .arg(identidade ? QStringLiteral(
                              "case when a.attidentity <> ''"
                              "            then format('nextval(%L::regclass)', "
                              "pg_get_serial_sequence(a.attrelid::regclass::text, a.attname))"
                              "            else coalesce(pg_get_expr(d.adbin, d.adrelid), '') end")
                        : QStringLiteral("coalesce(pg_get_expr(d.adbin, d.adrelid), '')"),
             identidade ? QStringLiteral("a.attidentity <> '', a.attidentity = 'a'")
                        : QStringLiteral("false, false"),
             geradas ? QStringLiteral("   and a.attgenerated = ''") : QString());
}

DescricaoTabela leDescricaoTabela(Connection& conexao, const QString& tabela) {
    const int versao = PQserverVersion(ConexaoInterna::nativa(conexao));
    // The name goes in quoted, so to_regclass reads it as one identifier with its case kept.
    const Result r =
        conexao.executaPosicional(sqlDescricaoTabela(versao), {citaIdentificador(tabela)});
    // to_regclass gives null for an unknown table, so no row matches; a table with no columns also
    // ends up here.
    if (r.linhas() == 0) throw UsageError(QStringLiteral("Tabela inexistente: %1").arg(tabela));
    DescricaoTabela d;
    d.tabela = tabela;
    for (int i = 0; i < r.linhas(); ++i) {
        ColunaTabela c;
        c.nome = r.texto(i, 0);
        // The OID is unsigned 32-bit, so it is read as int8 and narrowed back.
        c.tipo = unsigned(r.valor(i, 1).toLongLong());
        c.classe = classeDoTipo(c.tipo);
        c.padrao = r.texto(i, 2);
        c.chavePrimaria = r.valor(i, 3).toBool();
        c.identidade = r.valor(i, 4).toBool();
        c.identidadeSempre = r.valor(i, 5).toBool();
        d.colunas.push_back(c);
    }
    return d;
}

} // namespace qv::db

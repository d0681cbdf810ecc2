/*
 * Finds the sequence behind a serial column and hands out its keys from a reserve drawn ahead on
 * the given connection. localizaSequencia stores the sequence's oid in the ChavesReservadas.
 * chaveReservada calls it only when the reserve is empty, then draws a batch that grows on each
 * refill. Both raise ChaveIndisponivel rather than return a key they could not obtain.
 */
#include "import/ChavesReservadas.h"

#include "db/Connection.h"
#include "db/Result.h"

#include <algorithm>

namespace qv {

namespace {

// The owned sequence; else the one the default depends on (recorded for a
// regclass constant, owner or not); else the name a text-typed default
// passes to nextval, which the server resolves only on each call.
const QString kSequencia = QStringLiteral(
    "select coalesce(cast(cast(pg_get_serial_sequence(:tabela, :coluna) as regclass) as oid), "
    "(select d.refobjid from pg_depend d join pg_class s on s.oid = d.refobjid and s.relkind = 'S' "
    "where d.classid = 'pg_attrdef'::regclass and d.objid = ad.oid and d.refclassid = "
    "'pg_class'::regclass "
    "order by d.refobjid limit 1), "
    "cast(to_regclass(replace(substring(pg_get_expr(ad.adbin, ad.adrelid) from "
    "$$nextval\\(\\(?'((?:[^']|'')+)'$$), '''''', '''')) as oid)) "
    "from pg_attribute a left join pg_attrdef ad on ad.adrelid = a.attrelid and ad.adnum = "
    "a.attnum "
    "where a.attrelid = to_regclass(:tabela) and a.attname = :coluna and not a.attisdropped");
// Sorted in descending order, so the smallest key lands at the back of the vector and pop_back
// hands keys out in ascending order. The oid is passed as a bigint and cast through oid to
// regclass.
const QString kReserva = QStringLiteral("select nextval(cast(cast(cast(:sequencia as bigint) as "
                                        "oid) as regclass)) from generate_series(1, :n) "
                                        "order by 1 desc");
constexpr int kMaiorVez = 6; // at most 64 keys at a time

// Names the column as tabela.coluna in error messages.
QString nomeColuna(const ChavesReservadas& reserva) {
    return reserva.tabela + QLatin1Char('.') + reserva.coluna;
}

} // namespace

void localizaSequencia(ChavesReservadas& reserva, db::Connection& conexao) {
    // Once the oid is found, it is reused and the catalogue is not queried again.
    if (reserva.sequencia) return;
    const db::Result r = conexao.executa(kSequencia, {{QStringLiteral("tabela"), reserva.tabela},
                                                      {QStringLiteral("coluna"), reserva.coluna}});
    // There is no row when the table or column does not exist, and a NULL when none of the three
    // lookups finds a sequence.
    if (r.linhas() == 0 || r.valor(0, 0).isNull())
        throw ChaveIndisponivel(
            QStringLiteral(
                "Sem sequência para a chave %1 no banco central (nenhuma é dona da coluna nem é "
                "chamada "
                "pelo seu valor padrão); as vendas deste caixa esperam até que a coluna tenha uma")
                .arg(nomeColuna(reserva)));
    reserva.sequencia = r.valor(0, 0).toLongLong();
}

long long chaveReservada(ChavesReservadas& reserva, db::Connection& conexao) {
    if (reserva.chaves.empty()) {
        localizaSequencia(reserva, conexao);
        // For example, vezes 0 draws 1 key, vezes 1 draws 2 and vezes 3 draws 8; from vezes 6 on,
        // each draw takes 64.
        const int n = 1 << std::min(reserva.vezes, kMaiorVez);
        const db::Result r =
            conexao.executa(kReserva, {{QStringLiteral("sequencia"), *reserva.sequencia},
                                       {QStringLiteral("n"), n}});
        for (int i = 0; i < r.linhas(); ++i) {
            // Never a made-up key: a NULL would read as 0.
            if (r.valor(i, 0).isNull())
                throw ChaveIndisponivel(
                    QStringLiteral("A sequência de %1 não deu chave").arg(nomeColuna(reserva)));
            reserva.chaves.push_back(r.valor(i, 0).toLongLong());
        }
        // Counted after the batch is stored, so the next empty reserve draws twice as many keys.
        ++reserva.vezes;
    }
    // The back of the vector holds the smallest key still unused.
    const long long chave = reserva.chaves.back();
    reserva.chaves.pop_back();
    return chave;
}

} // namespace qv

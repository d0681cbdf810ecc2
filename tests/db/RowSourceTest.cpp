/*
 * Checks db::RowSource over a grouped join whose key is a qualified column, c.codcliente. It
 * covers the statement as written, the whole set, and a single key.
 */
#include "support/TestDatabase.h"

#include "db/RowSource.h"

namespace qv::test {
namespace {

class RowSourceTest : public DatabaseTest {};

TEST_F(RowSourceTest, OpenWholeAndByKeyWithGroupByAndQualifiedKey) {
    auto& c = conexao();
    c.executa(QStringLiteral("create table cliente (codcliente int primary key, nome text)"));
    c.executa(QStringLiteral("create table contasareceber (codcontasareceber int, codcliente int, "
                             "valor double precision)"));
    c.executa(QStringLiteral("insert into cliente values (1, 'A'), (2, 'B'), (3, 'C')"));
    c.executa(QStringLiteral("insert into contasareceber values (1, 1, 10), (2, 1, 5), (3, 2, 7)"));
    const db::RowSource fonte(
        c,
        QStringLiteral(
            "select c.codcliente, c.nome, coalesce(sum(r.valor), 0) as aberto from cliente c\n"
            " left join contasareceber r on r.codcliente = c.codcliente\n"
            " where c.codcliente = 0\n group by c.codcliente, c.nome order by c.codcliente"),
        QStringLiteral("c.codcliente"));
    // The base SQL filters on codcliente = 0, so abre, which runs it as written, finds nothing.
    EXPECT_EQ(fonte.abre().linhas(), 0);
    // abreTudo sets that filter aside and returns all three customers. Customer 1 has 10 + 5 = 15
    // open.
    const db::Result tudo = fonte.abreTudo();
    ASSERT_EQ(tudo.linhas(), 3);
    EXPECT_EQ(tudo.valor(0, QStringLiteral("aberto")).toDouble(), 15.0);
    for (long long chave : {1LL, 2LL, 3LL, 4LL}) {
        SCOPED_TRACE(chave);
        const db::Result r = fonte.abrePorChave(chave);
        // Keys 1 to 3 each give one grouped row. Key 4 matches no customer and gives none.
        ASSERT_EQ(r.linhas(), chave <= 3 ? 1 : 0);
        if (chave <= 3) {
            EXPECT_EQ(r.valor(0, 0).toLongLong(), chave);
        }
    }
}

} // namespace
} // namespace qv::test

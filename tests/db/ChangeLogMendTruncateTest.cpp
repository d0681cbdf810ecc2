#include "ChangeLogMendTest.h"

#include "db/Identificador.h"

namespace qv::test {
namespace {

// TRUNCATE fires no row trigger: without its own trigger, a table emptied and
// reloaded that way keeps its old rows on every register.
using ChangeLogMendTruncateTest = ChangeLogMendTest;

TEST_F(ChangeLogMendTruncateTest, EveryKeyOfATruncatedTableIsLoggedAsDeleted) {
    for (const TabelaComLog& t : tabelasComLog()) {
        SCOPED_TRACE(t.tabela.toStdString());
        // Some tables already hold rows of the schema run; one more makes
        // sure none is empty.
        conexao().executaSimples(
            QStringLiteral("insert into %1 default values").arg(db::citaIdentificador(t.tabela)));
        const std::string esperadas = chavesApagadas(t);
        const long long marca = ultimoId(t.log);
        conexao().executaSimples(
            QStringLiteral("truncate %1").arg(db::citaIdentificador(t.tabela)));
        EXPECT_EQ(entradas(t.log, marca), esperadas);
    }
}

TEST_F(ChangeLogMendTruncateTest, TruncatingSeveralTablesAtOnceLogsEachOfThem) {
    conexao().executaSimples(QStringLiteral(
        "insert into codigobarra (codcodigobarra, codproduto, codigobarra) values (7, 1, '789'), "
        "(8, 1, '790');"
        "insert into promocaoproduto (id, codpromocao, codproduto, preco) values (3, 1, 1, 4.5)"));
    const long long barras = ultimoId(QStringLiteral("offline_codigobarra"));
    const long long itens = ultimoId(QStringLiteral("offline_promocaoproduto"));
    conexao().executaSimples(QStringLiteral("truncate codigobarra, promocaoproduto"));
    EXPECT_EQ(entradas(QStringLiteral("offline_codigobarra"), barras), "7:t 8:t");
    EXPECT_EQ(entradas(QStringLiteral("offline_promocaoproduto"), itens), "3:t");
}

// Deleting receivables row by row raises each customer's controle so that the
// available credit is sent again; emptying the table must do the same.
TEST_F(ChangeLogMendTruncateTest,
       TruncatedReceivablesRaiseTheControlOfEveryCustomerTheyBelongedTo) {
    conexao().executaSimples(
        QStringLiteral("insert into cliente (codcliente, razaosocialnome, limite) values (1, "
                       "'ANA', 500), (2, 'BIA', 300), (3, 'CAIO', 100);"
                       "insert into contasareceber (codcliente, valor) values (1, 120), (1, 80), "
                       "(2, 50), (null, 10)"));
    const auto controles = [&] {
        const db::Result r = conexao().executa(
            QStringLiteral("select coalesce(controle, 0) from cliente order by codcliente"));
        QList<long long> v;
        for (int i = 0; i < r.linhas(); ++i)
            v << r.valor(i, 0).toLongLong();
        return v;
    };
    const QList<long long> antes = controles();
    const long long marca = ultimoId(QStringLiteral("offline_cliente"));
    conexao().executaSimples(QStringLiteral("truncate contasareceber"));
    const QList<long long> depois = controles();
    ASSERT_EQ(depois.size(), 3);
    EXPECT_GT(depois[0], antes[0]);
    EXPECT_GT(depois[1], antes[1]);
    EXPECT_EQ(depois[2], antes[2]) << "a customer without receivables changed";
    EXPECT_EQ(entradas(QStringLiteral("offline_cliente"), marca), alteradas({1, 2}));
}

} // namespace
} // namespace qv::test

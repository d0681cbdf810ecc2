#include "ChangeLogMendTest.h"

namespace qv::test {
namespace {

// A product (or promotion) that disappears and comes back under the same code
// reaches the registers as a deletion that takes its barcodes, compositions
// and promotion items with it there; those rows never changed centrally, so
// the product's return must log them again.
class ChangeLogMendProdutoTest : public ChangeLogMendTest {
protected:
    void SetUp() override {
        ChangeLogMendTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Product 10 with two barcodes, a component of 20 and made of 30;
        // promotions 5 and 6 both hold it.
        conexao().executaSimples(QStringLiteral(
            "insert into produto (codproduto, descricao, preco) values (10, 'ARROZ', 5), (20, "
            "'CESTA', 40), (30, 'SACO', 1);"
            "insert into codigobarra (codcodigobarra, codproduto, codigobarra) values (1, 10, "
            "'7891'), (2, 10, '7892'), (3, 20, '7893');"
            "insert into produtoorigemfinal (id, codprodutoorigem, codprodutofinal, quantidade) "
            "values"
            " (1, 10, 20, 2), (2, 30, 10, 1), (3, 30, 20, 1);"
            "insert into promocao (codpromocao, descricao) values (5, 'SEMANA'), (6, 'MES');"
            "insert into promocaoproduto (id, codpromocao, codproduto, preco) values (1, 5, 10, "
            "4.5), (2, 5, 20, 35), (3, 6, 10, 4.8)"));
    }
};

TEST_F(ChangeLogMendProdutoTest, ARowThatAppearsAgainLogsTheRowsThatDependOnIt) {
    const struct {
        const char* caso;
        const char* sql;
        std::initializer_list<int> barras, composicoes, itens;
    } casos[] = {
        {"product deleted and created again",
         "delete from produto where codproduto = 10;"
         "insert into produto (codproduto, descricao, preco) values (10, 'ARROZ', 5)",
         {1, 2},
         {1, 2},
         {1, 3}},
        {"product code changed away and back",
         "update produto set codproduto = 99 where codproduto = 10;"
         "update produto set codproduto = 10 where codproduto = 99",
         {1, 2},
         {1, 2},
         {1, 3}},
        {"new product without dependent rows",
         "insert into produto (codproduto, descricao) values (50, 'FEIJAO')",
         {},
         {},
         {}},
        {"product changed under its code",
         "update produto set preco = 6, descricao = 'ARROZ 5KG' where codproduto = 10",
         {},
         {},
         {}},
        {"promotion deleted and created again",
         "delete from promocao where codpromocao = 5;"
         "insert into promocao (codpromocao, descricao) values (5, 'SEMANA')",
         {},
         {},
         {1, 2}},
        {"promotion code changed away and back",
         "update promocao set codpromocao = 9 where codpromocao = 5;"
         "update promocao set codpromocao = 5 where codpromocao = 9",
         {},
         {},
         {1, 2}},
        {"promotion changed under its code",
         "update promocao set descricao = 'FIM DE SEMANA' where codpromocao = 5",
         {},
         {},
         {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const long long barras = ultimoId(QStringLiteral("offline_codigobarra"));
        const long long composicoes = ultimoId(QStringLiteral("offline_produtoorigemfinal"));
        const long long itens = ultimoId(QStringLiteral("offline_promocaoproduto"));
        // Each case in a transaction of its own, rolled back so that the next
        // one starts from the same rows.
        conexao().executaSimples(QStringLiteral("begin"));
        conexao().executaSimples(QString::fromLatin1(caso.sql));
        EXPECT_EQ(entradas(QStringLiteral("offline_codigobarra"), barras), alteradas(caso.barras));
        EXPECT_EQ(entradas(QStringLiteral("offline_produtoorigemfinal"), composicoes),
                  alteradas(caso.composicoes));
        EXPECT_EQ(entradas(QStringLiteral("offline_promocaoproduto"), itens),
                  alteradas(caso.itens));
        conexao().executaSimples(QStringLiteral("rollback"));
    }
}

// The usual case across cycles: the code moves away in one transaction, a
// cycle sends that (the registers drop the product with its barcodes), and
// it comes back in a later one.
TEST_F(ChangeLogMendProdutoTest, ACodeThatComesBackInALaterTransactionLogsItsBarcodesThen) {
    conexao().executaSimples(
        QStringLiteral("update produto set codproduto = 99 where codproduto = 10"));
    const long long marca = ultimoId(QStringLiteral("offline_codigobarra"));
    conexao().executaSimples(
        QStringLiteral("update produto set codproduto = 10 where codproduto = 99"));
    EXPECT_EQ(entradas(QStringLiteral("offline_codigobarra"), marca), alteradas({1, 2}));
}

} // namespace
} // namespace qv::test

/*
 * Checks how importing gives back stock the terminal reversed: the terminal sets voltouestoque on
 * the item and clears the sale's sincronizado, and the next import must credit what the central
 * database debited. SetUp turns on automatic composition, builds a composite of 0.5 A and 3 B with
 * 10 of each in stock and opens one sale on the terminal. voltaNoTerminal marks the reversal, and
 * tests compare stocks, production rows and lots after each import.
 */
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

// Items whose stock the terminal gave back: a composite made of 0.5 A and
// 3 B (automatic composition on), 10 of everything in stock.
class ImportEstornoTest : public ImportacaoTeste {
protected:
    // Returns early when the base SetUp skipped the test, so no products or sale are created.
    void SetUp() override {
        ImportacaoTeste::SetUp();
        if (IsSkipped()) return;
        configuracao({{QStringLiteral("utilizabaixaautomaticacomposicao"), true}});
        composto_ = produto(QStringLiteral("Composto"), 10);
        a_ = produto(QStringLiteral("Normal"), 10);
        b_ = produto(QStringLiteral("Normal"), 10);
        composicao(composto_, a_, 0.5, QStringLiteral("Composto"));
        composicao(composto_, b_, 3, QStringLiteral("Composto"));
        venda_ = venda(terminal(), 1, 100, sessao(terminal(), 1, momento(8, 0), QVariant()));
    }

    // Unfiltered select on produtovenda; every test here adds a single item.
    QVariant itemCentral(const char* coluna) {
        return valor(central(),
                     QStringLiteral("select %1 from produtovenda").arg(QLatin1String(coluna)));
    }
    // Both updates are needed: without clearing sincronizado, the import would not deliver the
    // sale again and the reversal would never be seen.
    void voltaNoTerminal() {
        executa(terminal(), QStringLiteral("update produtovenda set voltouestoque = true"));
        executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
    }

    // Central keys of the three products and the terminal sale made in SetUp.
    long long composto_ = 0, a_ = 0, b_ = 0, venda_ = 0;
};

// The posting made the production record in this very delivery; the
// reversal must see it, or the composite itself would be credited and its
// components stay debited.
TEST_F(ImportEstornoTest, CompositePostedAndReversedInOneDeliveryGivesItsComponentsBack) {
    // The item arrives already debited and returned. The debit and its credit cancel out, leaving
    // no production rows behind, with both flags set on the central item.
    item(terminal(), venda_, 1, composto_, 2, true, true);
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_DOUBLE_EQ(estoque(composto_), 10);
    EXPECT_DOUBLE_EQ(estoque(a_), 10);
    EXPECT_DOUBLE_EQ(estoque(b_), 10);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from producao")), 0);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from producaoproduto")), 0);
    EXPECT_TRUE(itemCentral("codproducao").isNull());
    EXPECT_TRUE(itemCentral("voltouestoque").toBool());
    EXPECT_TRUE(itemCentral("baixouestoque").toBool());
}

// Selling 2 takes A to 9 and B to 4. The test then adds a composite lot holding 5 and two lot
// links for the item, of 1.0 and 1.5. The reversal puts 2.5 back into the lot, giving 7.5. It also
// marks both links cancelled and returned, and removes the production.
TEST_F(ImportEstornoTest, CompositeReversedInALaterDeliveryCreditsEveryComponentAndCancelsItsLots) {
    item(terminal(), venda_, 1, composto_, 2, true);
    importaTerminal(ambiente());
    ASSERT_DOUBLE_EQ(estoque(a_), 9);
    const long long lote =
        insere(central(), QStringLiteral("loteproduto"),
               {{QStringLiteral("codproduto"), composto_}, {QStringLiteral("quantidadelote"), 5.0}},
               QStringLiteral("codloteproduto"));
    // Each insert copies the sequence and product from the single produtovenda row.
    for (double q : {1.0, 1.5})
        executa(central(),
                QStringLiteral("insert into loteprodutovendanf (sequenciaprodutovenda, codproduto, "
                               "codloteproduto, qlote) "
                               "select sequencia, codproduto, :l, :q from produtovenda"),
                {{QStringLiteral("l"), lote}, {QStringLiteral("q"), q}});
    voltaNoTerminal();
    importaTerminal(ambiente());

    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_DOUBLE_EQ(estoque(a_), 10);
    EXPECT_DOUBLE_EQ(estoque(b_), 10);
    EXPECT_DOUBLE_EQ(estoque(composto_), 10);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from producao")), 0);
    EXPECT_TRUE(itemCentral("codproducao").isNull());
    EXPECT_TRUE(itemCentral("voltouestoque").toBool());
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select quantidadelote from loteproduto")),
                     7.5);
    EXPECT_EQ(
        numero(central(),
               QStringLiteral(
                   "select count(*) from loteprodutovendanf where cancelado and voltouestoque")),
        2);

    // Once reversed, never again.
    executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
    // Redelivering a reversed sale must not credit A or the lot again.
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(a_), 10);
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select quantidadelote from loteproduto")),
                     7.5);
}

// The terminal never debited this item, so its reversal neither credits A nor sets voltouestoque
// centrally.
TEST_F(ImportEstornoTest, ItemNeverDebitedCentrallyIsNotCreditedNorMarked) {
    item(terminal(), venda_, 1, a_, 2, false, true);
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(a_), 10);
    EXPECT_FALSE(itemCentral("voltouestoque").toBool());
}

// The two configuration switches, the item's naoalteraestoque flag, and A's expected stock after
// the reversal.
struct CasoRestaurante {
    bool utilizar, restaurante, naoalteraestoque;
    double estoqueFinal;
};

class ImportEstornoRestauranteTest : public ImportEstornoTest,
                                     public ::testing::WithParamInterface<CasoRestaurante> {};

// A is always debited from 10 to 8. Only when both switches and the item flag are all true is it
// left at 8 after the reversal; any false gives the 2 back.
TEST_P(ImportEstornoRestauranteTest, RestaurantItemsMarkedNotToChangeStockAreNeverCreditedBack) {
    const CasoRestaurante c = GetParam();
    configuracao({{QStringLiteral("utilizarbaixaestoquerestaurante"), c.utilizar},
                  {QStringLiteral("restaurante"), c.restaurante}});
    // item returns the terminal sequence, used to target the flag update at this row.
    const long long s = item(terminal(), venda_, 1, a_, 2, true);
    executa(terminal(),
            QStringLiteral("update produtovenda set naoalteraestoque = :n where sequencia = :s"),
            {{QStringLiteral("n"), c.naoalteraestoque}, {QStringLiteral("s"), s}});
    importaTerminal(ambiente());
    ASSERT_DOUBLE_EQ(estoque(a_), 8);
    voltaNoTerminal();
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(a_), c.estoqueFinal);
}

INSTANTIATE_TEST_SUITE_P(Casos, ImportEstornoRestauranteTest,
                         ::testing::Values(CasoRestaurante{true, true, true, 8},
                                           CasoRestaurante{true, true, false, 10},
                                           CasoRestaurante{true, false, true, 10},
                                           CasoRestaurante{false, true, true, 10}));

// Selling 4 takes 4 × 0.25 = 1 from A. The reversal returns that 1, and the sold product's own
// stock never moves.
TEST_F(ImportEstornoTest, OriginProductIsCreditedBackByItsQuantity) {
    const long long baixar = produto(QStringLiteral("Produto Baixar"), 10);
    composicao(baixar, a_, 0.25, QStringLiteral("Produto Baixar"));
    item(terminal(), venda_, 1, baixar, 4, true);
    importaTerminal(ambiente());
    ASSERT_DOUBLE_EQ(estoque(a_), 9);
    voltaNoTerminal();
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(a_), 10);
    EXPECT_DOUBLE_EQ(estoque(baixar), 10);
}

} // namespace
} // namespace qv::test

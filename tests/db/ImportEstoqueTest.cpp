/*
 * Checks how importing a terminal's sale into the central database moves stock, for composite
 * products, products that draw on an origin product, secondary stock and a maximum quantity alert.
 * Each case registers products with cadastra, sells items on the terminal with vendeUm, runs
 * importaTerminal and then reads the central produtovenda row with itemCentral and the stocks with
 * estoque. entregaDeNovo clears the sale's sincronizado flag on the terminal, so the next import
 * delivers the same sale again. Tests use it to prove that a second delivery posts nothing a
 * second time.
 */
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

// A sale of one item that the terminal debited, imported into a store whose
// products are set up per case: the sold product, an origin product and two
// components A and B, each with 10 in stock unless the case says otherwise.
class ImportEstoqueTest : public ImportacaoTeste {
protected:
    // Central keys of the four products made by cadastra; zero means not registered.
    struct Produtos {
        long long vendido = 0, origem = 0, a = 0, b = 0;
    };

    // The component and origin links are only made when their flags are set. A sold product typed
    // "Composto" with componentes false is therefore a composite with nothing to break down.
    // extraVendido passes additional product columns, such as secondary stock, for the sold
    // product only.
    Produtos cadastra(const QString& tipo, double estoqueVendido, double estoqueOrigem,
                      bool componentes, bool comOrigem, const Colunas& extraVendido = {}) {
        Produtos p;
        p.vendido = produto(tipo, estoqueVendido, extraVendido);
        p.origem = produto(QStringLiteral("Normal"), estoqueOrigem);
        p.a = produto(QStringLiteral("Normal"), 10);
        p.b = produto(QStringLiteral("Normal"), 10);
        if (componentes) {
            composicao(p.vendido, p.a, 0.5, QStringLiteral("Composto"));
            composicao(p.vendido, p.b, 3, QStringLiteral("Composto"));
        }
        if (comOrigem) composicao(p.vendido, p.origem, 0.25, QStringLiteral("Produto Baixar"));
        return p;
    }

    // Opens a terminal session at 8:00 with no closing time, makes sale 1 in it and adds one item
    // at sequence 1. baixou says whether the terminal debited the item's stock and voltou whether
    // it gave it back. The sale key is returned so callers can add more items.
    long long vendeUm(long long codproduto, double quantidade, bool baixou = true,
                      bool voltou = false) {
        const long long v =
            venda(terminal(), 1, 100, sessao(terminal(), 1, momento(8, 0), QVariant()));
        item(terminal(), v, 1, codproduto, quantidade, baixou, voltou);
        return v;
    }

    // Runs an unfiltered select on produtovenda, so it is only meaningful while the sale has a
    // single item. Tests with several items query the table themselves.
    QVariant itemCentral(const char* coluna) {
        return valor(central(),
                     QStringLiteral("select %1 from produtovenda").arg(QLatin1String(coluna)));
    }
    // Only the flag is reset; the terminal's rows are untouched, so the import sees exactly the
    // same sale again.
    void entregaDeNovo() {
        executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
    }
};

// One row of the parameterised stock table: the configuration, what to register, the quantity
// sold, the four stocks expected afterwards and the expected central item columns.
struct CasoBaixa {
    const char* nome;
    const char* tipo;
    bool composicaoAutomatica;
    bool prodbaixardireto;
    bool componentes;
    bool comOrigem;
    double estoqueOrigem;
    double quantidade;
    // Stocks afterwards.
    double vendido, origem, a, b;
    const char* tipoproduto;
    double quantidadebaixar; // -1: NULL
    // Expected count of production records for the sale; one when a composite is broken into its
    // components.
    long long producoes;
};

// Prints the case name, so gtest failure messages name the case instead of dumping raw bytes.
std::ostream& operator<<(std::ostream& o, const CasoBaixa& c) {
    return o << c.nome;
}

class ImportBaixaTest : public ImportEstoqueTest,
                        public ::testing::WithParamInterface<CasoBaixa> {};

// Every product is registered with 10 in stock except the origin, which takes estoqueOrigem. One
// item is sold and imported, and after a second delivery of the same sale the stocks must be
// exactly as after the first.
TEST_P(ImportBaixaTest, PostsTheRightStock) {
    const CasoBaixa c = GetParam();
    configuracao({{QStringLiteral("utilizabaixaautomaticacomposicao"), c.composicaoAutomatica},
                  {QStringLiteral("prodbaixardireto"), c.prodbaixardireto}});
    const Produtos p =
        cadastra(QString::fromUtf8(c.tipo), 10, c.estoqueOrigem, c.componentes, c.comOrigem);
    vendeUm(p.vendido, c.quantidade);
    importaTerminal(ambiente());

    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_DOUBLE_EQ(estoque(p.vendido), c.vendido);
    EXPECT_DOUBLE_EQ(estoque(p.origem), c.origem);
    EXPECT_DOUBLE_EQ(estoque(p.a), c.a);
    EXPECT_DOUBLE_EQ(estoque(p.b), c.b);
    EXPECT_TRUE(itemCentral("baixouestoque").toBool());
    EXPECT_EQ(itemCentral("tipoproduto").toString(), QString::fromUtf8(c.tipoproduto));
    // A negative quantidadebaixar in the table stands for NULL: no origin was used, so codbaixar
    // must be NULL too.
    if (c.quantidadebaixar < 0) {
        EXPECT_TRUE(itemCentral("quantidadebaixar").isNull());
        EXPECT_TRUE(itemCentral("codbaixar").isNull());
    } else {
        EXPECT_DOUBLE_EQ(itemCentral("quantidadebaixar").toDouble(), c.quantidadebaixar);
        EXPECT_EQ(itemCentral("codbaixar").toLongLong(), p.origem);
        EXPECT_EQ(itemCentral("codbaixarnoestoque").toLongLong(), p.origem);
        // The item's posted quantity of the origin is the quantity sold times the per-unit amount.
        // For example, 4 × 0.25 = 1.
        EXPECT_DOUBLE_EQ(itemCentral("quantidadeproduto").toDouble(),
                         c.quantidade * c.quantidadebaixar);
    }
    // Counts productions that match the quantity, the sold product and the one imported sale, with
    // status 'Produzido'.
    EXPECT_EQ(numero(central(),
                     QStringLiteral(
                         "select count(*) from producao where qtdproducao = :q and status = "
                         "'Produzido' and codprodutogerado = :p and codvenda = (select codvenda "
                         "from venda)"),
                     {{QStringLiteral("q"), c.quantidade}, {QStringLiteral("p"), p.vendido}}),
              c.producoes);
    if (c.producoes > 0) {
        EXPECT_EQ(itemCentral("codproducao").toLongLong(),
                  numero(central(), QStringLiteral("select codproducao from producao")));
        // The boolean comparison is read back as 1 when true. The totals 1 and 6 are 2 × 0.5 of A
        // and 2 × 3 of B.
        EXPECT_EQ(numero(central(),
                         QStringLiteral(
                             "select string_agg(quantidadetot::text, ',' order by quantidadetot) "
                             "= '1,6' from producaoproduto")),
                  1);
    }
    // Delivered again, nothing moves a second time.
    entregaDeNovo();
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(p.vendido), c.vendido);
    EXPECT_DOUBLE_EQ(estoque(p.origem), c.origem);
    EXPECT_DOUBLE_EQ(estoque(p.a), c.a);
    EXPECT_DOUBLE_EQ(estoque(p.b), c.b);
}

// Example traces. ComposicaoLigada sells 2, so A drops to 10 − 1 = 9 and B to 10 − 6 = 4, while
// the composite stays at 10. With automatic composition off, or with no components, the composite
// itself drops to 8. Origem sells 4 × 0.25 = 1 of the origin, leaving 9. OrigemSemEstoque has only
// 0.5 of the origin for the 1 needed, so the sold product drops to 6 and no origin is recorded.
// The name generator reuses nome.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportBaixaTest,
    ::testing::Values(
        // name, tipo, auto, direto, components, origin, origin stock, qty, sold, origin, A, B,
        // tipoproduto, per unit, productions
        CasoBaixa{"ComposicaoLigada", "Composto", true, false, true, false, 10, 2, 10, 10, 9, 4, "",
                  -1, 1},
        CasoBaixa{"ComposicaoDesligada", "Composto", false, false, true, false, 10, 2, 8, 10, 10,
                  10, "", -1, 0},
        CasoBaixa{"CompostoSemComponentes", "Composto", true, false, false, false, 10, 2, 8, 10, 10,
                  10, "", -1, 0},
        CasoBaixa{"Origem", "Produto Baixar", false, false, false, true, 10, 4, 10, 9, 10, 10,
                  "Produto Baixar", 0.25, 0},
        CasoBaixa{"Acrescimo", "Acréscimo", false, false, false, true, 10, 4, 10, 9, 10, 10,
                  "Produto Baixar", 0.25, 0},
        CasoBaixa{"OrigemComBaixaDireta", "Produto Baixar", false, true, false, true, 10, 4, 6, 10,
                  10, 10, "", -1, 0},
        CasoBaixa{"OrigemSemEstoque", "Produto Baixar", false, false, false, true, 0.5, 4, 6, 0.5,
                  10, 10, "", -1, 0},
        CasoBaixa{"TipoDesconhecido", "Serviço", true, false, false, false, 10, 4, 6, 10, 10, 10,
                  "", -1, 0},
        CasoBaixa{"Normal", "Normal", true, false, false, false, 10, 4, 6, 10, 10, 10, "", -1, 0}),
    [](const ::testing::TestParamInfo<CasoBaixa>& caso) { return std::string(caso.param.nome); });

// baixou is false, so the central item is copied without any stock movement and without filling
// its stock columns.
TEST_F(ImportEstoqueTest, ItemTheTerminalDidNotDebitMovesNoStockAndKeepsItsStockColumnsEmpty) {
    const Produtos p = cadastra(QStringLiteral("Produto Baixar"), 10, 10, false, true);
    vendeUm(p.vendido, 4, false);
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(p.vendido), 10);
    EXPECT_DOUBLE_EQ(estoque(p.origem), 10);
    EXPECT_FALSE(itemCentral("baixouestoque").toBool());
    EXPECT_TRUE(itemCentral("tipoproduto").isNull());
    EXPECT_TRUE(itemCentral("codbaixar").isNull());
}

// Zero units sold: the origin link is still recorded, but a per-unit quantity cannot be derived
// from no units, so it stays NULL. No error is logged.
TEST_F(ImportEstoqueTest, OriginQuantityPerUnitOfAnItemOfNoUnitsIsNull) {
    const Produtos p = cadastra(QStringLiteral("Produto Baixar"), 10, 10, false, true);
    vendeUm(p.vendido, 0);
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(itemCentral("codbaixar").toLongLong(), p.origem);
    EXPECT_TRUE(itemCentral("quantidadebaixar").isNull());
}

// Secondary stock is 20 and 3 are sold, leaving 17. The main stock stays 10 and baixouestoque
// stays false because only the secondary stock moved. Redelivery keeps 17. Once the terminal marks
// the item returned, the 3 go back to reach 20.
TEST_F(ImportEstoqueTest, SecondaryStockIsDebitedOnceWhateverTheDeliveriesAndGivenBackOnReversal) {
    const Produtos p = cadastra(QStringLiteral("Normal"), 10, 10, false, false,
                                {{QStringLiteral("venderestoquesecundario"), true},
                                 {QStringLiteral("quantidadeestoquesecundario"), 20.0}});
    vendeUm(p.vendido, 3);
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(p.vendido, QStringLiteral("quantidadeestoquesecundario")), 17);
    EXPECT_TRUE(itemCentral("estoquesecundario").toBool());
    EXPECT_FALSE(itemCentral("baixouestoque").toBool());
    entregaDeNovo();
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(p.vendido, QStringLiteral("quantidadeestoquesecundario")), 17);

    executa(terminal(), QStringLiteral("update produtovenda set voltouestoque = true"));
    entregaDeNovo();
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(p.vendido, QStringLiteral("quantidadeestoquesecundario")), 20);
    EXPECT_DOUBLE_EQ(estoque(p.vendido), 10);
    EXPECT_TRUE(itemCentral("voltouestoque").toBool());
}

// Without an order, whichever origin row the database returned first would decide.
TEST_F(ImportEstoqueTest, ProductWithSeveralOriginRowsIsJudgedByTheLowestKey) {
    // comOrigem is false, so the only origin rows are the two inserted directly. Key 2000 points
    // to A and key 1500 to the origin product. The lower key wins, so the origin drops by 4 × 0.25
    // = 1 to 9 and A stays at 10.
    const Produtos p = cadastra(QStringLiteral("Produto Baixar"), 10, 10, false, false);
    for (const auto& [id, origem] : {std::pair{2000LL, p.a}, std::pair{1500LL, p.origem}})
        executa(central(),
                QStringLiteral("insert into produtoorigemfinal (id, codprodutofinal, "
                               "codprodutoorigem, quantidade, tipo) "
                               "values (:id, :f, :o, 0.25, 'Produto Baixar')"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("f"), p.vendido},
                 {QStringLiteral("o"), origem}});
    vendeUm(p.vendido, 4);
    importaTerminal(ambiente());
    EXPECT_DOUBLE_EQ(estoque(p.origem), 9);
    EXPECT_DOUBLE_EQ(estoque(p.a), 10);
}

// Each item's check sees what the postings of the items before it in the
// same sale left: two items drawing on an origin that covers only one.
TEST_F(ImportEstoqueTest, ItemsOfOneSaleDrawingOnOneOriginAreJudgedOneAfterTheOther) {
    // The origin holds 1 and each item of 3 needs 0.75. The first item leaves 0.25. The second
    // finds too little, so it is debited from the sold product instead, which goes from 10 to 7
    // with codbaixar left NULL.
    const Produtos p = cadastra(QStringLiteral("Produto Baixar"), 10, 1, false, true);
    const long long v = vendeUm(p.vendido, 3);
    item(terminal(), v, 2, p.vendido, 3, true);
    importaTerminal(ambiente());
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_DOUBLE_EQ(estoque(p.origem), 0.25);
    EXPECT_DOUBLE_EQ(estoque(p.vendido), 7);
    // coalesce turns the second item's NULL codbaixar into 0, so the list in sequence order must
    // read "origin,0".
    EXPECT_EQ(numero(central(),
                     QStringLiteral("select string_agg(coalesce(codbaixar, 0)::text, ',' order by "
                                    "codprodutovenda) = '%1,0' from produtovenda")
                         .arg(p.origem)),
              1);
}

// A composite, an item drawing on an origin and a plain one in one sale.
TEST_F(ImportEstoqueTest, ItemsOfDistinctProductsInOneSaleArePostedOnceWhateverTheDeliveries) {
    // The composite sells 2, taking A to 9 and B to 4. The dose sells 4 × 0.25 = 1 from
    // composto.origem, taking it to 9 while the dose itself stays 10. The plain product drops to
    // 9. Both deliveries must leave these numbers, one production and three debited items.
    configuracao({{QStringLiteral("utilizabaixaautomaticacomposicao"), true}});
    const Produtos composto = cadastra(QStringLiteral("Composto"), 10, 10, true, false);
    const long long dose = produto(QStringLiteral("Produto Baixar"), 10);
    // composto.origem is not linked to the composite, because comOrigem is false. Here it serves
    // only as the dose's origin.
    composicao(dose, composto.origem, 0.25, QStringLiteral("Produto Baixar"));
    const long long simples = produto(QStringLiteral("Normal"), 10);
    const long long v = vendeUm(composto.vendido, 2);
    item(terminal(), v, 2, dose, 4, true);
    item(terminal(), v, 3, simples, 1, true);
    for (int entrega = 1; entrega <= 2; ++entrega) {
        if (entrega == 2) entregaDeNovo();
        importaTerminal(ambiente());
        EXPECT_EQ(contextosLog(), QStringList());
        EXPECT_DOUBLE_EQ(estoque(composto.vendido), 10);
        EXPECT_DOUBLE_EQ(estoque(composto.a), 9);
        EXPECT_DOUBLE_EQ(estoque(composto.b), 4);
        EXPECT_DOUBLE_EQ(estoque(composto.origem), 9);
        EXPECT_DOUBLE_EQ(estoque(dose), 10);
        EXPECT_DOUBLE_EQ(estoque(simples), 9);
        EXPECT_EQ(contagem(QStringLiteral("producao")), 1);
        EXPECT_EQ(numero(central(),
                         QStringLiteral("select count(*) from produtovenda where baixouestoque")),
                  3);
    }
}

// The quantity sold against a maximum of 10, and whether a VerificaQuantidade log line is
// expected.
struct CasoMaxima {
    double quantidade;
    bool registrado;
};

class ImportMaximaTest : public ImportEstoqueTest,
                         public ::testing::WithParamInterface<CasoMaxima> {};

// Asking, and then waiting on an administrator's authorization, would
// hold every terminal's sync until someone answers.
TEST_P(ImportMaximaTest, QuantityAboveTheMaximumIsLoggedAndNobodyIsAsked) {
    // Whatever the quantity, no alert or authorization request reaches ui_. The sale is still
    // debited and flagged on the terminal. 10 and 10.00004 count as within the maximum, while
    // 10.0002 and 11 are logged.
    const CasoMaxima c = GetParam();
    configuracao({{QStringLiteral("alertaquantidademaxima"), true}});
    const long long p =
        produto(QStringLiteral("Normal"), 100, {{QStringLiteral("quantidademaxima"), 10.0}});
    vendeUm(p, c.quantidade);
    importaTerminal(ambiente());
    EXPECT_TRUE(ui_.alertas.empty());
    EXPECT_TRUE(ui_.liberacoes.empty());
    EXPECT_EQ(contextosLog().contains(QStringLiteral("VerificaQuantidade")), c.registrado);
    EXPECT_DOUBLE_EQ(estoque(p), 100 - c.quantidade);
    EXPECT_TRUE(valor(terminal(), QStringLiteral("select sincronizado from venda")).toBool());
}

INSTANTIATE_TEST_SUITE_P(Casos, ImportMaximaTest,
                         ::testing::Values(CasoMaxima{10, false}, CasoMaxima{10.00004, false},
                                           CasoMaxima{10.0002, true}, CasoMaxima{11, true}));

} // namespace
} // namespace qv::test

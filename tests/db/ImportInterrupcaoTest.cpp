#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

// The stock connection's server process is killed in the middle of a
// posting or a reversal, as when the program or the server stops there; the
// next cycle must leave the stock as one clean run would.
struct CasoInterrupcao {
    const char* nome;
    // The trigger that kills the session running the statement it watches:
    // its table and its WHEN condition (:a, :b and :composto are replaced by
    // product codes).
    const char* tabela;
    const char* quando;
    bool reversao; // killed while giving the stock back in a later delivery
    double composto, a, b;
};

std::ostream& operator<<(std::ostream& o, const CasoInterrupcao& c) {
    return o << c.nome;
}

class ImportInterrupcaoTest : public ImportacaoTeste,
                              public ::testing::WithParamInterface<CasoInterrupcao> {
protected:
    void armaMorte(const CasoInterrupcao& c, long long composto, long long a, long long b) {
        executa(
            central(),
            QStringLiteral(
                "create function mata_sessao() returns trigger language plpgsql as $$ begin "
                "perform "
                "pg_terminate_backend(pg_backend_pid()); perform pg_sleep(5); return new; end $$"));
        QString quando = QString::fromLatin1(c.quando);
        quando.replace(QStringLiteral(":composto"), QString::number(composto))
            .replace(QStringLiteral(":a"), QString::number(a))
            .replace(QStringLiteral(":b"), QString::number(b));
        executa(
            central(),
            QStringLiteral("create trigger mata_sessao before update on %1 for each row when (%2) "
                           "execute procedure mata_sessao()")
                .arg(QString::fromLatin1(c.tabela), quando));
    }
};

TEST_P(ImportInterrupcaoTest, StockIsRightAfterAKilledPostingAndTheNextCycle) {
    const CasoInterrupcao c = GetParam();
    configuracao({{QStringLiteral("utilizabaixaautomaticacomposicao"), true}});
    const long long composto = produto(QStringLiteral("Composto"), 10);
    const long long a = produto(QStringLiteral("Normal"), 10);
    const long long b = produto(QStringLiteral("Normal"), 10);
    composicao(composto, a, 0.5, QStringLiteral("Composto"));
    composicao(composto, b, 3, QStringLiteral("Composto"));
    const long long simples = produto(QStringLiteral("Normal"), 10);
    const long long v = venda(terminal(), 1, 1, sessao(terminal(), 1, momento(8, 0), QVariant()));
    item(terminal(), v, 1, composto, 2, true);
    item(terminal(), v, 2, simples, 4, true);
    if (c.reversao) {
        importaTerminal(ambiente());
        executa(terminal(), QStringLiteral("update produtovenda set voltouestoque = true"));
        executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
    }
    armaMorte(c, composto, a, b);
    importaTerminal(ambiente());
    EXPECT_FALSE(valor(terminal(), QStringLiteral("select sincronizado from venda")).toBool());
    EXPECT_TRUE(contextosLog().contains(QStringLiteral("RecebeProdutoVenda")));

    executa(central(),
            QStringLiteral("drop trigger mata_sessao on %1").arg(QString::fromLatin1(c.tabela)));
    importaTerminal(ambiente());
    EXPECT_TRUE(valor(terminal(), QStringLiteral("select sincronizado from venda")).toBool());
    EXPECT_DOUBLE_EQ(estoque(composto), c.composto);
    EXPECT_DOUBLE_EQ(estoque(a), c.a);
    EXPECT_DOUBLE_EQ(estoque(b), c.b);
    EXPECT_DOUBLE_EQ(estoque(simples), c.reversao ? 10 : 6);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from producao")),
              c.reversao ? 0 : 1);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from producaoproduto")),
              c.reversao ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImportInterrupcaoTest,
    ::testing::Values(
        // Between the plain item's debit and its flag.
        CasoInterrupcao{"EntreBaixaEMarca", "produtovenda",
                        "new.baixouestoque and not old.baixouestoque and "
                        "old.codproduto <> :composto",
                        false, 10, 9, 4},
        // A composite with one component debited and flagged, the other not.
        CasoInterrupcao{"MeioDoComposto", "produto", "old.codproduto = :b", false, 10, 9, 4},
        // The components given back, the production gone, the flag not yet set.
        CasoInterrupcao{"EntreEstornoEMarca", "produtovenda",
                        "new.voltouestoque and not old.voltouestoque and "
                        "old.codproduto = :composto",
                        true, 10, 10, 10}),
    [](const ::testing::TestParamInfo<CasoInterrupcao>& caso) {
        return std::string(caso.param.nome);
    });

} // namespace
} // namespace qv::test

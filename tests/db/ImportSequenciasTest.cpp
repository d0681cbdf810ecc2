#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

// The central key columns whose keys the import draws ahead.
const char* const kColunasChave[][2] = {{"venda", "codvenda"},
                                        {"pgtomovimentoecf", "codpgtomovimentoecf"},
                                        {"producao", "codproducao"}};

struct CasoSequencia {
    const char* nome;
    // The default each key column is given, calling a sequence of another
    // schema (%1 the table, %2 the column); null: the column keeps its own
    // sequence, which it no longer owns. Keys drawn are past 5000.
    const char* padrao;
    // The column then left with no default ("tabela.coluna"), or null.
    const char* semPadrao;
};

std::ostream& operator<<(std::ostream& o, const CasoSequencia& c) {
    return o << c.nome;
}

class ImportSequenciasTest : public ImportacaoTeste,
                             public ::testing::WithParamInterface<CasoSequencia> {
protected:
    // Two sales with a payment each, the first with a composite item that
    // makes a production record.
    std::vector<long long> vendas() {
        configuracao({{QStringLiteral("utilizabaixaautomaticacomposicao"), true}});
        const long long composto = produto(QStringLiteral("Composto"), 10);
        composicao(composto, produto(QStringLiteral("Normal"), 10), 1, QStringLiteral("Composto"));
        const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
        std::vector<long long> v;
        for (int n = 1; n <= 2; ++n) {
            v.push_back(venda(terminal(), 1, n, s));
            pagamento(terminal(), v.back(), s, 1, momento(9, n), 10.0);
        }
        item(terminal(), v.front(), 1, composto, 1, true);
        return v;
    }
};

// Read through an unowned sequence as NULL, the first key was 0 and every
// later new sale was refused.
TEST_P(ImportSequenciasTest, KeysComeFromTheSequenceTheColumnsDefaultCallsOrThePassStops) {
    const CasoSequencia c = GetParam();
    executa(central(), QStringLiteral("create schema \"Legado Antigo\""));
    for (const auto& [tabela, coluna] : kColunasChave) {
        const QString preparo =
            c.padrao
                ? QStringLiteral(
                      "create sequence \"Legado Antigo\".\"%1 %2\" start 5001; "
                      "alter table %1 alter %2 set default PADRAO; drop sequence %1_%2_seq")
                      .replace(QStringLiteral("PADRAO"), QLatin1String(c.padrao))
                : QStringLiteral(
                      "alter sequence %1_%2_seq owned by none; select setval('%1_%2_seq', 5000)");
        central().executaSimples(preparo.arg(QLatin1String(tabela), QLatin1String(coluna)));
    }
    const QStringList semPadrao =
        QString::fromLatin1(c.semPadrao ? c.semPadrao : "").split(QLatin1Char('.'));
    if (c.semPadrao)
        central().executaSimples(
            QStringLiteral("alter table %1 alter %2 drop default").arg(semPadrao[0], semPadrao[1]));
    const std::vector<long long> v = vendas();
    importaTerminal(ambiente());

    if (c.semPadrao) {
        // Nothing half-written, one clear line, every sale waits ...
        EXPECT_EQ(contextosLog(),
                  QStringList{QStringLiteral("RecebeVendasCaixa:1 Cod.Venda:  Cod.Cliente: ")});
        EXPECT_TRUE(textoLog().contains(QString::fromLatin1(c.semPadrao)))
            << textoLog().toStdString();
        EXPECT_EQ(contagem(QStringLiteral("venda")), 0);
        for (long long venda : v)
            EXPECT_FALSE(sincronizada(venda));
        // ... until the column has its default again.
        central().executaSimples(
            QStringLiteral("alter table %1 alter %2 set default nextval('%1_%2_seq')")
                .arg(semPadrao[0], semPadrao[1]));
        importaTerminal(ambiente());
        EXPECT_EQ(contextosLog().size(), 1) << textoLog().toStdString();
    } else {
        EXPECT_EQ(contextosLog(), QStringList()) << textoLog().toStdString();
    }
    for (long long venda : v)
        EXPECT_TRUE(sincronizada(venda));
    const long long linhas[] = {2, 2, 1};
    for (size_t i = 0; i < std::size(kColunasChave); ++i) {
        const auto& [tabela, coluna] = kColunasChave[i];
        SCOPED_TRACE(tabela);
        EXPECT_EQ(
            numero(central(), QStringLiteral("select count(distinct %2) from %1 where %2 > 5000")
                                  .arg(QLatin1String(tabela), QLatin1String(coluna))),
            linhas[i]);
    }
    EXPECT_EQ(numero(central(),
                     QStringLiteral(
                         "select count(*) from pgtomovimentoecf p join venda v using (codvenda)")),
              2);
    EXPECT_EQ(
        numero(central(),
               QStringLiteral(
                   "select count(*) from produtovenda pv join producao p using (codproducao)")),
        1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImportSequenciasTest,
    ::testing::Values(
        CasoSequencia{"SemDono", nullptr, nullptr},
        CasoSequencia{"OutroEsquemaComAspas", "nextval('\"Legado Antigo\".\"%1 %2\"')", nullptr},
        // As older servers wrote it: the name is looked up on each call, no dependency recorded.
        CasoSequencia{"NomeEmTexto", "nextval(('\"Legado Antigo\".\"%1 %2\"'::text)::regclass)",
                      nullptr},
        CasoSequencia{"VendaSemPadrao", nullptr, "venda.codvenda"},
        CasoSequencia{"PagamentoSemPadrao", nullptr, "pgtomovimentoecf.codpgtomovimentoecf"},
        CasoSequencia{"ProducaoSemPadrao", nullptr, "producao.codproducao"}),
    [](const ::testing::TestParamInfo<CasoSequencia>& caso) {
        return std::string(caso.param.nome);
    });

} // namespace
} // namespace qv::test

/*
 * Checks how the import pairs each terminal row with a central row when the same rows are
 * delivered more than once. Each test fills the terminal database through the fixture's helpers,
 * runs importaTerminal once or more, and reads counts and sums back from the central database.
 * entregaTudoDeNovo clears the terminal's sent flags between runs, so a second run re-sends rows
 * that already arrived. A parameterized suite checks which sales the selection query offers,
 * depending on the sale code written to the terminal's caixa row.
 */
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"
#include "import/RecebeVendasCaixa.h"

namespace qv::test {
namespace {

// How terminal rows are found again in the central database.
class ImportChavesTest : public ImportacaoTeste {
protected:
    // Clears the sent flags on the terminal's sales and sessions, so the next importaTerminal
    // re-sends rows already in the central database. A correct match then updates those rows
    // instead of adding new ones.
    void entregaTudoDeNovo() {
        executa(terminal(), QStringLiteral("update venda set sincronizado = false"));
        executa(terminal(), QStringLiteral("update movimentoacumulado set exportado = false"));
    }
};

// Matched by the business keys alone, each pair would become one central
// row, the later one's values winning.
TEST_F(ImportChavesTest, TerminalRowsSharingAMatchKeyStayDistinctCentralRowsAcrossDeliveries) {
    // Every row below hangs on this one session, so each pair differs only in its values.
    const long long s = sessao(terminal(), 1, momento(8, 0), momento(18, 0));
    // Two cash operations with identical session, time and type, differing only in value.
    for (double valor : {50.0, 70.0})
        insere(terminal(), QStringLiteral("operadordecaixa"),
               {{QStringLiteral("codmovimentoacumulado"), s},
                {QStringLiteral("datahoraaberutra"), momento(9, 0)},
                {QStringLiteral("tipo"), QStringLiteral("Suprimento")},
                {QStringLiteral("valoroperacao"), valor}},
               QStringLiteral("codoperadordecaixa"));
    const long long v = venda(terminal(), 1, 1, s);
    std::vector<long long> pgtos;
    // Two payments of the same sale at the same moment; their values 3 and 4 sum to 7.
    for (double valor : {3.0, 4.0})
        pgtos.push_back(pagamento(terminal(), v, s, 1, momento(9, 5), valor));
    // Receivable, cheque and cash-book rows all point at the first payment, so within each table
    // the pair differs only by value, and 1 + 2 sums to 3.
    for (double valor : {1.0, 2.0}) {
        insere(terminal(), QStringLiteral("contasareceber"),
               {{QStringLiteral("codvenda"), v},
                {QStringLiteral("codpgtomovimentoecf"), pgtos[0]},
                {QStringLiteral("documento"), QStringLiteral("1-1/1")},
                {QStringLiteral("valor"), valor}},
               QStringLiteral("codcontasareceber"));
        insere(terminal(), QStringLiteral("cheque"),
               {{QStringLiteral("codvenda"), v},
                {QStringLiteral("codpgtomovimentoecf"), pgtos[0]},
                {QStringLiteral("valor"), valor}},
               QStringLiteral("codcheque"));
        insere(
            terminal(), QStringLiteral("livrocaixa"),
            {{QStringLiteral("codpgtomovimentoecf"), pgtos[0]}, {QStringLiteral("valor"), valor}},
            QStringLiteral("codlivrocaixa"));
    }
    struct Soma {
        const char* sql;
        double esperado;
    };
    // A merged pair would leave only the later value, 70 or 4 or 2, instead of these totals.
    const Soma somas[] = {
        {"select sum(valoroperacao) from operadordecaixa", 120},
        {"select sum(valor) from pgtomovimentoecf", 7},
        {"select sum(valor) from contasareceber", 3},
        {"select sum(valor) from cheque", 3},
        {"select sum(valor) from livrocaixa", 3},
    };
    // The second pass re-sends everything. Counts still at 2 and sums unchanged after it show that
    // each terminal row found its own central row again. Neither a third row was added nor its
    // twin overwritten.
    for (int entrega = 1; entrega <= 2; ++entrega) {
        SCOPED_TRACE(entrega);
        importaTerminal(ambiente());
        // An empty context list means the import logged no failure.
        EXPECT_EQ(contextosLog(), QStringList());
        for (const char* t :
             {"operadordecaixa", "pgtomovimentoecf", "contasareceber", "cheque", "livrocaixa"})
            EXPECT_EQ(contagem(QString::fromLatin1(t)), 2) << t;
        for (const Soma& soma : somas)
            EXPECT_DOUBLE_EQ(real(central(), QString::fromLatin1(soma.sql)), soma.esperado)
                << soma.sql;
        entregaTudoDeNovo();
    }
}

// A central row imported before the origin columns existed is found by the
// match key alone, and then carries the origin.
TEST_F(ImportChavesTest, RowImportedBeforeTheOriginColumnsIsMatchedByItsKeyAndTakenOver) {
    // The terminal's sale has number 42 on terminal 1 and a total of 30.
    const long long v = venda(terminal(), 1, 42, sessao(terminal(), 1, momento(8, 0), QVariant()),
                              {{QStringLiteral("valortotal"), 30.0}});
    // Central row with the same model, number and terminal, but no origin columns and a total of
    // 10.
    const long long antiga = insere(central(), QStringLiteral("venda"),
                                    {{QStringLiteral("codmodeloserie"), 1},
                                     {QStringLiteral("numeronf"), 42},
                                     {QStringLiteral("codcaixa"), 1},
                                     {QStringLiteral("valortotal"), 10.0}},
                                    QStringLiteral("codvenda"));
    importaTerminal(ambiente());
    // Still one row, with its old code: the import updated it, filled pdv_codigo and pdv_codcaixa
    // from the terminal, and replaced the total 10 by 30.
    EXPECT_EQ(contagem(QStringLiteral("venda")), 1);
    EXPECT_EQ(numero(central(),
                     QStringLiteral(
                         "select codvenda from venda where pdv_codigo = :v and pdv_codcaixa = 1"),
                     {{QStringLiteral("v"), v}}),
              antiga);
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select valortotal from venda")), 30.0);
}

// Both terminals number their entries from the same start, so the
// terminal's codlivrocaixa cannot be the central key.
TEST_F(ImportChavesTest, CashBookEntriesOfTwoTerminalsWithTheSameTerminalKeyAreBothKept) {
    std::unique_ptr<db::Connection> segundo = novoTerminal(2);
    std::vector<long long> chaves;
    for (db::Connection* t : {&terminal(), segundo.get()}) {
        // The second terminal's rows get caixa 2, the first terminal's caixa 1.
        const long long caixa = t == segundo.get() ? 2 : 1;
        const long long v = venda(*t, caixa, 1, sessao(*t, caixa, momento(8, 0), QVariant()));
        const long long pg = pagamento(*t, v, QVariant(), 1, momento(9, 0), 5.0);
        chaves.push_back(
            insere(*t, QStringLiteral("livrocaixa"),
                   {{QStringLiteral("codpgtomovimentoecf"), pg}, {QStringLiteral("valor"), 5.0}},
                   QStringLiteral("codlivrocaixa")));
    }
    // Guards the premise: with different terminal keys the test would prove nothing.
    ASSERT_EQ(chaves[0], chaves[1]);
    importaTerminal(ambiente());
    // The second terminal is imported with an environment of its own, built on its connection and
    // caixa 2.
    importaTerminal(AmbienteImportacao{{central(), *segundo, ui_, log_, {}, 2, QStringLiteral("2")},
                                       estoque()});
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(contagem(QStringLiteral("livrocaixa")), 2);
    // Both central rows keep the same terminal key and differ only in pdv_codcaixa.
    EXPECT_EQ(
        numero(central(),
               QStringLiteral(
                   "select count(distinct pdv_codcaixa) from livrocaixa where pdv_codigo = :k"),
               {{QStringLiteral("k"), chaves[0]}}),
        2);
}

// One case of the selection test: the value written to the terminal's caixa.codvenda, and how many
// of the three sales should then be delivered.
struct CasoSelecao {
    const char* nome;
    const char* codvendaCaixa; // nullptr: NULL; "atual": the open sale's code
    int entregues;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& o, const CasoSelecao& c) {
    return o << c.nome;
}

class ImportSelecaoTest : public ImportChavesTest,
                          public ::testing::WithParamInterface<CasoSelecao> {};

// Compared with <>, a NULL there would deliver nothing at all.
TEST_P(ImportSelecaoTest, SaleNamedInTheTerminalsOwnCaixaRowIsNotDelivered) {
    const CasoSelecao c = GetParam();
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    for (int n = 1; n <= 2; ++n)
        venda(terminal(), 1, n, s);
    // The third sale plays the part of the sale still open on the terminal.
    const long long aberta = venda(terminal(), 1, 3, s);
    QVariant codigo;
    // nullptr leaves codigo an empty QVariant, so the column is set to NULL; any other text is
    // written as given.
    if (c.codvendaCaixa)
        codigo = qstrcmp(c.codvendaCaixa, "atual") == 0 ? QString::number(aberta)
                                                        : QString::fromLatin1(c.codvendaCaixa);
    executa(terminal(), QStringLiteral("update caixa set codvenda = :c"),
            {{QStringLiteral("c"), codigo}});
    // The selection query and the import must agree. Only VendaEmAndamento holds one sale back: 3
    // sales minus the open one gives 2.
    EXPECT_EQ(executa(terminal(), sqlVendasAImportar()).linhas(), c.entregues);
    importaTerminal(ambiente());
    EXPECT_EQ(contagem(QStringLiteral("venda")), c.entregues);
}

// The name generator uses nome as the test's suffix, so each case name must be a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportSelecaoTest,
    ::testing::Values(CasoSelecao{"VendaEmAndamento", "atual", 2}, CasoSelecao{"Vazio", "", 3},
                      CasoSelecao{"Nulo", nullptr, 3}, CasoSelecao{"OutroCodigo", "999999", 3}),
    [](const ::testing::TestParamInfo<CasoSelecao>& caso) { return std::string(caso.param.nome); });

// logst.datafechamento is a date; the session ends at 18:00.
TEST_F(ImportChavesTest, RequestLogOfAClosingIsFoundAgainOnTheNextDelivery) {
    const long long s = sessao(terminal(), 1, momento(8, 0), momento(18, 0, 0, 12, 250));
    logFechamento(terminal(), momento(18, 1));
    // Two sales of the session each copy it again.
    for (int n = 1; n <= 2; ++n)
        venda(terminal(), 1, n, s);
    // Each pass re-sends the session and both sales. One logst row and one session afterwards show
    // that the closing log was found again rather than inserted anew.
    for (int entrega = 1; entrega <= 2; ++entrega) {
        importaTerminal(ambiente());
        entregaTudoDeNovo();
    }
    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(contagem(QStringLiteral("logst")), 1);
    EXPECT_EQ(contagem(QStringLiteral("movimentoacumulado")), 1);
}

} // namespace
} // namespace qv::test

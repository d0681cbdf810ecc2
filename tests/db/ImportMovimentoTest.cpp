/*
 * Covers how terminal cash sessions reach the central movimentoacumulado table through
 * importaTerminal on the shared import fixture. A session is sent while open and again once
 * closed, and its withdrawals are attached to the central session. An open-only session is left
 * alone, a failing closing log holds back just the session, and the sales' dashboard_uuid is
 * merged so blank terminal values never erase a central one. Each test writes terminal rows,
 * imports, alters one side and imports again to see what the second delivery changes.
 */
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

using ImportMovimentoTest = ImportacaoTeste;

TEST_F(ImportMovimentoTest, SessionCopiedOpenAndAgainClosedKeepsOneCentralRowWithTheLatestValues) {
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    venda(terminal(), 1, 1, s);
    importaTerminal(ambiente());
    ASSERT_EQ(contagem(QStringLiteral("movimentoacumulado")), 1);
    EXPECT_TRUE(
        valor(central(), QStringLiteral("select datafinal from movimentoacumulado")).isNull());
    // The central system reported the closing to the promotion service.
    executa(central(), QStringLiteral("update movimentoacumulado set scanntech_enviado = true"));

    // The closing time has a fraction below a millisecond, checked below as text to show the
    // central copy keeps that precision.
    executa(terminal(),
            QStringLiteral("update movimentoacumulado set datafinal = :f, saldofinal = 250"),
            {{QStringLiteral("f"), momento(18, 0, 0, 12, 500)}});
    insere(terminal(), QStringLiteral("operadordecaixa"),
           {{QStringLiteral("codmovimentoacumulado"), s},
            {QStringLiteral("datahoraaberutra"), momento(17, 59)},
            {QStringLiteral("tipo"), QStringLiteral("Sangria")},
            {QStringLiteral("valoroperacao"), 250.0},
            {QStringLiteral("codvenda"), 77}},
           QStringLiteral("codoperadordecaixa"));
    importaTerminal(ambiente());

    EXPECT_EQ(contextosLog(), QStringList());
    EXPECT_EQ(contagem(QStringLiteral("movimentoacumulado")), 1);
    EXPECT_EQ(valor(central(), QStringLiteral("select datafinal::text from movimentoacumulado"))
                  .toString(),
              QStringLiteral("2026-12-12 18:00:00.0005"));
    EXPECT_DOUBLE_EQ(real(central(), QStringLiteral("select saldofinal from movimentoacumulado")),
                     250);
    // A flag set only on the central side survives the update of the same row.
    EXPECT_TRUE(valor(central(), QStringLiteral("select scanntech_enviado from movimentoacumulado"))
                    .toBool());
    EXPECT_TRUE(
        valor(terminal(), QStringLiteral("select exportado from movimentoacumulado")).toBool());
    // The supply hangs on the central session; the terminal's sale code is not its.
    EXPECT_EQ(numero(central(),
                     QStringLiteral(
                         "select count(*) from operadordecaixa o join movimentoacumulado m using "
                         "(codmovimentoacumulado) where o.codvenda is null")),
              1);
}

// A session with no closing is not copied: the status list holds only this step's name, and no
// central row appears.
TEST_F(ImportMovimentoTest, TerminalWithNoClosedSessionOnlyShowsTheStepAndTouchesNothing) {
    sessao(terminal(), 1, momento(8, 0), QVariant());
    importaTerminal(ambiente());
    EXPECT_EQ(ui_.status, QStringList{QStringLiteral("Recebe Movimento")});
    EXPECT_EQ(contagem(QStringLiteral("movimentoacumulado")), 0);
}

// The sales need only the session's central key; held back with it, they
// were delivered again every cycle for as long as the closing log failed.
TEST_F(ImportMovimentoTest, ClosingLogThatFailsHoldsBackTheSessionAloneUntilItCopies) {
    const long long s = sessao(terminal(), 1, momento(8, 0), momento(18, 0));
    logFechamento(terminal(), momento(18, 1), 1);
    const std::vector<long long> vendas{venda(terminal(), 1, 1, s), venda(terminal(), 1, 2, s)};
    const auto exportada = [&] {
        return valor(terminal(), QStringLiteral("select exportado from movimentoacumulado"))
            .toBool();
    };
    // Every write to logst fails until semFalhas(). The two cycles show the hold-back repeats
    // without duplicating sales or leaving them unsynchronized.
    falhaEm(QStringLiteral("logst"));
    for (int ciclo = 1; ciclo <= 2; ++ciclo) {
        SCOPED_TRACE(ciclo);
        importaTerminal(ambiente());
        for (long long v : vendas)
            EXPECT_TRUE(sincronizada(v));
        // Both sales already hang on a central session, although the session itself stays
        // unexported on the terminal.
        EXPECT_EQ(
            numero(central(),
                   QStringLiteral("select count(*) from venda v join movimentoacumulado m using "
                                  "(codmovimentoacumulado)")),
            2);
        EXPECT_FALSE(exportada());
        EXPECT_EQ(contagem(QStringLiteral("logst")), 0);
        EXPECT_TRUE(contextosLog().contains(QStringLiteral("RecebeLogSTMovimento")));
    }

    semFalhas();
    importaTerminal(ambiente());
    EXPECT_TRUE(exportada());
    EXPECT_EQ(contagem(QStringLiteral("logst")), 1);
    // Once the log copies, the session and the sales are still single rows, so the earlier cycles
    // wrote nothing twice.
    EXPECT_EQ(contagem(QStringLiteral("movimentoacumulado")), 1);
    EXPECT_EQ(contagem(QStringLiteral("venda")), 2);
}

struct CasoUuid {
    const char* terminal; // nullptr: NULL
    const char* centralAntes;
    const char* centralDepois;
};

class ImportUuidTest : public ImportacaoTeste, public ::testing::WithParamInterface<CasoUuid> {};

// Whitespace-only or NULL text on the terminal keeps the central value, and an empty terminal
// string over a NULL central value leaves NULL. Any other text replaces the central value as it
// is, surrounding spaces included.
TEST_P(ImportUuidTest, BlankTerminalDashboardUuidNeverClearsTheCentralOne) {
    const CasoUuid c = GetParam();
    const auto texto = [](const char* t) {
        return t ? QVariant(QString::fromLatin1(t)) : QVariant();
    };
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    const long long v =
        venda(terminal(), 1, 1, s, {{QStringLiteral("dashboard_uuid"), texto(c.terminal)}});
    importaTerminal(ambiente());
    executa(central(), QStringLiteral("update venda set dashboard_uuid = :u"),
            {{QStringLiteral("u"), texto(c.centralAntes)}});
    // Marking the sale unsynchronized makes the next import deliver it again over the central row
    // whose uuid was just set.
    executa(terminal(), QStringLiteral("update venda set sincronizado = false where codvenda = :v"),
            {{QStringLiteral("v"), v}});
    importaTerminal(ambiente());
    EXPECT_EQ(valor(central(), QStringLiteral("select dashboard_uuid from venda")),
              texto(c.centralDepois));
}

INSTANTIATE_TEST_SUITE_P(Casos, ImportUuidTest,
                         ::testing::Values(CasoUuid{"   ", "u-central", "u-central"},
                                           CasoUuid{"\t \r\n", "u-central", "u-central"},
                                           CasoUuid{nullptr, "u-central", "u-central"},
                                           CasoUuid{"", nullptr, nullptr},
                                           CasoUuid{" u-pdv ", "u-central", " u-pdv "},
                                           CasoUuid{"u-pdv", nullptr, "u-pdv"}));

} // namespace
} // namespace qv::test

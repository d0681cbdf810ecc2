/*
 * Runs the conferência on a fixture terminal against its central database. lojaEntregue records
 * two days of sales on the terminal and imports them. Each test then changes one side, leaves data
 * undelivered or breaks a connection. It compares the printed lines with the exit code, which is 0
 * when everything delivered matches and 1 on a difference or an unreachable database.
 */
#include "ConferenciaApoio.h"
#include "support/ImportFixture.h"

#include "db/Result.h"
#include "import/RecebeCaixas.h"

namespace qv::test {
namespace {

// A terminal whose sales of two days were delivered: on the 11th one sale in
// a closed session; on the 12th one sale and one cancelled sale, each of 10,00
// with a card payment of 10,00, in a closed session with a supply of 50,00 and
// a withdrawal of 20,00.
class ConferenciaTest : public ImportacaoTeste {
protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        if (IsSkipped()) return;
        // The ini names the fixture's own central database; escreveIni is called again only to
        // point it elsewhere.
        escreveIni(parametros().banco);
        produto_ = produto(QStringLiteral("Normal"), 100);
    }

    void escreveIni(const QString& bancoCentral) {
        escreveIniConferencia(pasta_.path(), parametros(), bancoCentral);
    }

    // A closed session of caixa 1 from 08:00 to 18:00 of the given day.
    long long sessaoFechada(int dia) {
        return sessao(terminal(), 1, momento(8, 0, 0, dia), momento(18, 0, 0, dia));
    }
    void operacao(long long s, const QString& tipo, const QVariant& quando, double valor) {
        insere(terminal(), QStringLiteral("operadordecaixa"),
               {{QStringLiteral("codmovimentoacumulado"), s},
                {QStringLiteral("codcaixa"), 1},
                {QStringLiteral("tipo"), tipo},
                {QStringLiteral("datahoraaberutra"), quando},
                {QStringLiteral("valoroperacao"), valor}},
               QStringLiteral("codoperadordecaixa"));
    }
    // After registraVendaCompleta, the sale's datahora is moved to the given day and hour so that
    // it is counted on that day.
    long long vendaDoDia(int numeronf, long long s, int dia, int hora,
                         const QString& status = QStringLiteral("Autorizada")) {
        const VendaCompleta v = registraVendaCompleta(produto_, numeronf, s, status);
        executa(terminal(), QStringLiteral("update venda set datahora = :d where codvenda = :v"),
                {{QStringLiteral("d"), momento(hora, 0, 0, dia)}, {QStringLiteral("v"), v.venda}});
        return v.venda;
    }

    // Sale 102 on the 11th, then sales 100 and 101 (cancelled) on the 12th; each session exists
    // before its sales and operations, and importing last delivers all of it.
    void lojaEntregue() {
        vendaDoDia(102, sessaoFechada(11), 11, 9);
        const long long s = sessaoFechada(12);
        operacao(s, QStringLiteral("Suprimento"), momento(8, 1), 50);
        operacao(s, QStringLiteral("Sangria"), momento(17, 0), 20);
        vendaDoDia(100, s, 12, 9);
        vendaDoDia(101, s, 12, 10, QStringLiteral("Cancelada"));
        importa();
    }
    void importa() { importaTerminal(ambiente()); }

    SaidaConferencia confere(const QStringList& extra = {}) {
        return rodaConferencia(pasta_.path(), extra);
    }
    // A run that matches and prints exactly these lines.
    void confereSemDiferenca(const QStringList& esperado) {
        const SaidaConferencia s = confere();
        EXPECT_EQ(s.codigo, 0);
        EXPECT_EQ(s.linhas, esperado);
    }

    long long produto_ = 0;
};

// Summary lines for a run that has a single terminal.
const QString kTudoConfere = QStringLiteral(
    "Resumo: 1 caixa(s), 0 com diferença, 0 não conferido(s): tudo o que foi entregue confere.");
const QString kHaDiferenca =
    QStringLiteral("Resumo: 1 caixa(s), 1 com diferença, 0 não conferido(s): há diferenças ou "
                   "caixas não conferidos.");

TEST_F(ConferenciaTest, ADeliveredTerminalMatches) {
    lojaEntregue();
    confereSemDiferenca(
        {QStringLiteral("Caixa 1: 2 dia(s) conferido(s), 0 com diferença; aguardando entrega: 0 "
                        "venda(s), 0 movimento(s) de caixa"),
         kTudoConfere});
}

// A change made on one side after the delivery, and the line of the day.
struct Alteracao {
    // Also the gtest name of the case, so it must be a valid, unique identifier.
    const char* nome;
    // Chooses whether the SQL runs on the terminal or on the central database.
    bool noTerminal;
    const char* sql;
    const char* linha;
};

class ConferenciaAlteracaoTest : public ConferenciaTest,
                                 public ::testing::WithParamInterface<Alteracao> {};

TEST_P(ConferenciaAlteracaoTest, IsTheDifferenceOfItsDay) {
    lojaEntregue();
    const Alteracao& a = GetParam();
    executa(a.noTerminal ? terminal() : central(), QString::fromUtf8(a.sql));
    const SaidaConferencia s = confere();
    EXPECT_EQ(s.codigo, 1);
    // One line for the changed day, one for the terminal, one summary.
    ASSERT_EQ(s.linhas.size(), 3) << s.linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s.linhas[0], QString::fromUtf8(a.linha));
    EXPECT_TRUE(
        s.linhas[1].startsWith(QStringLiteral("Caixa 1: 2 dia(s) conferido(s), 1 com diferença;")));
    EXPECT_EQ(s.linhas[2], kHaDiferenca);
}

// Worked example: VendaCentralApagada deletes sale 100 centrally, so the terminal's 12th still
// counts 2 sales (20,00), the cancelled one included, against 1 (10,00) in the central database;
// VendaCentralAMais adds one of 5 there, giving 3 (25,00); PagamentoAlterado raises one card
// payment from 10 to 12,5, giving 22,50 against 20,00.
const Alteracao kAlteracoes[] = {
    {"VendaCentralApagada", false, "delete from venda where numeronf = 100",
     "Caixa 1 12/12/2026 DIFERENÇA vendas: caixa 2 (20,00), central 1 (10,00); pagamentos forma 2: "
     "caixa 2 (20,00), "
     "central 1 (10,00)"},
    {"PagamentoAlterado", false,
     "update pgtomovimentoecf set valor = 12.5 where codvenda = (select codvenda from venda where "
     "numeronf = 100)",
     "Caixa 1 12/12/2026 DIFERENÇA pagamentos forma 2: caixa 2 (20,00), central 2 (22,50)"},
    {"PagamentoCentralEmOutraForma", false,
     "update pgtomovimentoecf set codformapagamento = 1 where codvenda = (select codvenda from "
     "venda where numeronf = "
     "102)",
     "Caixa 1 11/12/2026 DIFERENÇA pagamentos forma 1: caixa 0 (0,00), central 1 (10,00); "
     "pagamentos forma 2: caixa 1 "
     "(10,00), central 0 (0,00)"},
    {"CupomReativadoNaCentral", false,
     "update nfce set status = 'Autorizada' where status = 'Cancelada'",
     "Caixa 1 12/12/2026 DIFERENÇA cupons cancelados: caixa 1 (10,00), central 0 (0,00)"},
    {"CupomCanceladoDepoisDaEntrega", true,
     "update nfce set status = 'Cancelado' where numero = 100",
     "Caixa 1 12/12/2026 DIFERENÇA cupons cancelados: caixa 2 (20,00), central 1 (10,00)"},
    {"VendaAlteradaDepoisDaEntrega", true, "update venda set valortotal = 12 where numeronf = 102",
     "Caixa 1 11/12/2026 DIFERENÇA vendas: caixa 1 (12,00), central 1 (10,00)"},
    {"SangriaAlterada", false,
     "update operadordecaixa set valoroperacao = 25 where tipo = 'Sangria'",
     "Caixa 1 12/12/2026 DIFERENÇA suprimentos e sangrias tipo Sangria: caixa 1 (20,00), central 1 "
     "(25,00)"},
    {"MovimentoCentralApagado", false,
     "delete from movimentoacumulado where datainicial < '2026-12-12'",
     "Caixa 1 11/12/2026 DIFERENÇA movimentos de caixa: caixa 1 (100,00), central 0 (0,00)"},
    {"VendaCentralAMais", false,
     "insert into venda (codmodeloserie, numeronf, codcaixa, datahora, valortotal) values (1, 999, "
     "1, "
     "'2026-12-12 11:00', 5)",
     "Caixa 1 12/12/2026 DIFERENÇA vendas: caixa 2 (20,00), central 3 (25,00)"},
};

// Names each instance after the nome of its case.
INSTANTIATE_TEST_SUITE_P(Casos, ConferenciaAlteracaoTest, ::testing::ValuesIn(kAlteracoes),
                         [](const ::testing::TestParamInfo<Alteracao>& caso) {
                             return std::string(caso.param.nome);
                         });

TEST_F(ConferenciaTest, WhatWaitsIsShownButIsNoDifferenceEvenWhenPartlyCopied) {
    lojaEntregue();
    // A sale in a session still open, not yet delivered.
    const long long aberta = sessao(terminal(), 1, momento(19, 0), QVariant());
    const long long v =
        venda(terminal(), 1, 103, aberta, {{QStringLiteral("datahora"), momento(19, 5)}});
    pagamento(terminal(), v, aberta, 1, momento(19, 5), 7.5);
    // The waiting sale, payment and session are listed for the 12th, yet the exit code stays 0 and
    // no day counts as different.
    const QStringList esperado{
        QStringLiteral("Caixa 1 12/12/2026 AGUARDANDO vendas: aguardando 1 (10,00); pagamentos "
                       "forma 1: aguardando 1 "
                       "(7,50); movimentos de caixa: aguardando 1 (100,00)"),
        QStringLiteral(
            "Caixa 1: 2 dia(s) conferido(s), 0 com diferença; aguardando entrega: 1 venda(s), 1 "
            "movimento(s) de caixa"),
        kTudoConfere};
    confereSemDiferenca(esperado);

    // Its payment fails: the sale and its open session are in the central
    // database, the sale stays unflagged and is still only waiting.
    falhaEm(QStringLiteral("pgtomovimentoecf"));
    importa();
    ASSERT_FALSE(sincronizada(v));
    ASSERT_EQ(numero(central(), QStringLiteral("select count(*) from venda where numeronf = 103")),
              1);
    ASSERT_EQ(
        numero(central(),
               QStringLiteral("select count(*) from movimentoacumulado where datafinal is null")),
        1);
    confereSemDiferenca(esperado);

    // Delivered at last; the session stays open and waits.
    semFalhas();
    importa();
    confereSemDiferenca(
        {QStringLiteral("Caixa 1 12/12/2026 AGUARDANDO movimentos de caixa: aguardando 1 (100,00)"),
         QStringLiteral("Caixa 1: 2 dia(s) conferido(s), 0 com diferença; aguardando entrega: 0 "
                        "venda(s), 1 movimento(s) de caixa"),
         kTudoConfere});
}

TEST_F(ConferenciaTest, ASaleToBeDeliveredAgainWaitsWhetherItsCentralCopyKnowsItsOriginOrNot) {
    lojaEntregue();
    // Clearing the flag of sale 102 makes it wait for delivery again although its central copy
    // exists; its day still counts as conferred.
    executa(terminal(),
            QStringLiteral("update venda set sincronizado = false where numeronf = 102"));
    const QStringList esperado{
        QStringLiteral("Caixa 1 11/12/2026 AGUARDANDO vendas: aguardando 1 (10,00); pagamentos "
                       "forma 2: aguardando 1 "
                       "(10,00)"),
        QStringLiteral(
            "Caixa 1: 2 dia(s) conferido(s), 0 com diferença; aguardando entrega: 1 venda(s), 0 "
            "movimento(s) de caixa"),
        kTudoConfere};
    confereSemDiferenca(esperado);
    // Copied before the origin columns existed: found by its match key.
    executa(central(), QStringLiteral("update venda set pdv_codcaixa = null, pdv_codigo = null"));
    confereSemDiferenca(esperado);
}

TEST_F(ConferenciaTest, SinceLeavesEarlierDaysOut) {
    lojaEntregue();
    // Without sale 102 in the central database the 11th differs, so a full run exits with 1.
    executa(central(), QStringLiteral("delete from venda where numeronf = 102"));
    EXPECT_EQ(confere().codigo, 1);
    // Both spellings of --desde must leave the 11th out, leaving one day that matches.
    for (const QStringList& desde :
         {QStringList{QStringLiteral("--desde"), QStringLiteral("12/12/2026")},
          QStringList{QStringLiteral("--desde=12/12/2026")}}) {
        const SaidaConferencia s = confere(desde);
        EXPECT_EQ(s.codigo, 0);
        EXPECT_EQ(s.linhas,
                  (QStringList{
                      QStringLiteral("Caixa 1: 1 dia(s) conferido(s), 0 com diferença; aguardando "
                                     "entrega: 0 venda(s), 0 movimento(s) de caixa"),
                      kTudoConfere}));
    }
    // A day with nothing yet.
    const SaidaConferencia s = confere({QStringLiteral("--desde"), QStringLiteral("13/12/2026")});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_TRUE(s.linhas.value(0).startsWith(QStringLiteral("Caixa 1: 0 dia(s) conferido(s)")));
}

TEST_F(ConferenciaTest, AnUnreachableTerminalOrCentralDatabaseIsNotAMatch) {
    lojaEntregue();
    // A third terminal whose database does not exist: its line is NÃO CONFERIDO with its address,
    // the exit code is 1 and the summary counts 2 terminals.
    executa(
        central(),
        QStringLiteral("insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, "
                       "nomedb) values (3, '3', 1, true, '127.0.0.1', 'qv_banco_que_nao_existe')"));
    SaidaConferencia s = confere();
    EXPECT_EQ(s.codigo, 1);
    ASSERT_EQ(s.linhas.size(), 3);
    EXPECT_TRUE(
        s.linhas[0].startsWith(QStringLiteral("Caixa 1: 2 dia(s) conferido(s), 0 com diferença;")));
    EXPECT_TRUE(s.linhas[1].startsWith(
        QStringLiteral("Caixa 3 (127.0.0.1/qv_banco_que_nao_existe): NÃO CONFERIDO: ")))
        << s.linhas[1].toStdString();
    EXPECT_EQ(
        s.linhas[2],
        QStringLiteral("Resumo: 2 caixa(s), 0 com diferença, 1 não conferido(s): há diferenças "
                       "ou caixas não conferidos."));

    // With the central database unreachable, a single line is printed and the exit code is 1.
    escreveIni(QStringLiteral("qv_central_que_nao_existe"));
    s = confere();
    EXPECT_EQ(s.codigo, 1);
    ASSERT_EQ(s.linhas.size(), 1);
    EXPECT_TRUE(s.linhas[0].startsWith(QStringLiteral("Banco de dados central NÃO CONFERIDO: ")));
}

} // namespace
} // namespace qv::test

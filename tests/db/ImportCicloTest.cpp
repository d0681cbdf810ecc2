/*
 * Runs the whole import cycle through RecebeCaixas, with the data modules connected as the program
 * connects them, against real terminal and central databases. Each test prepares terminal sales
 * and sometimes adds server triggers that refuse writes or end the terminal's session. It then
 * runs ciclo once or twice and reads back central rows, stock, import stamps, log contexts, status
 * lines and the per-terminal situation. The fixture forces one terminal at a time and no initial
 * wait, so the visiting order and the moment of a stop request are predictable. Second cycles
 * check that a partial run left nothing to be applied twice.
 */
#include "support/ImportFixture.h"

#include "connections/EstadoCaixas.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "import/RecebeCaixas.h"

#include <atomic>

namespace qv::test {
namespace {

// The whole cycle through the data modules, as the window runs it.
class ImportCicloTest : public ImportacaoTeste {
protected:
    // Returns early when the base SetUp skipped the test, since the steps below need its
    // databases.
    void SetUp() override {
        ImportacaoTeste::SetUp();
        if (IsSkipped()) return;
        // One terminal after another: the order is checked.
        escreveIni(QStringLiteral("[sincronizacao]\nterminaisSimultaneos=1\n"));
        // The data modules must connect before any cycle. Clearing the status list afterwards
        // leaves only what the cycle itself shows.
        ASSERT_TRUE(dm1_.ConectaBanco());
        ui_.status.clear();
    }

    // One sale in a new open session of the given terminal.
    void vendaNoTerminal(db::Connection& t, long long codcaixa, int numeronf) {
        venda(t, codcaixa, numeronf, sessao(t, codcaixa, momento(8, 0), QVariant()));
    }
    // A zero initial wait keeps the test from pausing. The warning callback collects messages in
    // avisos_, and a ui argument replaces the fixture's recording interface.
    void ciclo(AjustesImportacao ajustes = {}, UserInterface* ui = nullptr) {
        ajustes.esperaInicialMs = 0;
        RecebeCaixas(
            dm1_, conexao_.DBPostgres, log_, ui ? *ui : ui_,
            [this](const QString& t) { avisos_ << t; }, ajustes);
    }
    // A sale of one debited unit of `p`, in a session of its own.
    void vendaComItem(db::Connection& t, long long codcaixa, int numeronf, long long p) {
        // The session starts at 8:numeronf, so each sale of one terminal gets its own session.
        const long long v =
            venda(t, codcaixa, numeronf, sessao(t, codcaixa, momento(8, numeronf), QVariant()));
        item(t, v, 1, p, 1, true);
    }

    // dm1_ is constructed from this member, and members are built in declaration order, so it must
    // stay declared first.
    TDMConexao conexao_{log_, relogio_};
    TDM1 dm1_{caminhos_, log_, ui_, conexao_};
};

TEST_F(ImportCicloTest,
       TerminalsInAscendingNumberEachStampedWithTheServerTimeAndTheUnreachableOneSkipped) {
    // Terminals are created out of order, 10 before 2, so the visiting order cannot come from the
    // order of creation.
    std::unique_ptr<db::Connection> dez = novoTerminal(10);
    std::unique_ptr<db::Connection> dois = novoTerminal(2);
    // Terminal 3 is flagged offline but points at a database that does not exist. It also has an
    // old import stamp that must survive.
    executa(
        central(),
        QStringLiteral(
            "insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, nomedb, "
            "datahoraimportacao) values (3, '3', 1, true, '127.0.0.1', 'qv_banco_que_nao_existe', "
            "'2020-01-01 00:00')"));
    vendaNoTerminal(terminal(), 1, 1);
    vendaNoTerminal(*dez, 10, 1);
    vendaNoTerminal(*dois, 2, 1);
    // Read from the server before the cycle: a stamp no earlier than this one was taken from the
    // server's clock.
    const QDateTime antes = valor(central(), QStringLiteral("select now()::timestamp"))
                                .value<db::DataHora>()
                                .paraQDateTime();
    ciclo();

    // Ordered by codvenda, taken as the order of arrival. The expected 1, 10, 2 is ascending when
    // the numbers are compared as text.
    const db::Result ordem =
        executa(central(), QStringLiteral("select codcaixa from venda order by codvenda"));
    ASSERT_EQ(ordem.linhas(), 3);
    EXPECT_EQ(ordem.valor(0, 0).toLongLong(), 1);
    EXPECT_EQ(ordem.valor(1, 0).toLongLong(), 10);
    EXPECT_EQ(ordem.valor(2, 0).toLongLong(), 2);
    EXPECT_EQ(numero(central(),
                     QStringLiteral("select count(*) from caixa where codcaixa in (1, 2, 10) and "
                                    "datahoraimportacao >= :antes"),
                     {{QStringLiteral("antes"), antes}}),
              3);
    // The unreachable terminal keeps its old stamp untouched.
    EXPECT_EQ(valor(central(),
                    QStringLiteral("select datahoraimportacao::text from caixa where codcaixa = 3"))
                  .toString(),
              QStringLiteral("2020-01-01 00:00:00"));
    // Its connection failure is the only log entry, under the connection step's context with the
    // terminal's address and database name.
    EXPECT_EQ(contextosLog(),
              QStringList{
                  QStringLiteral("ConectaBancoPDV IP: 127.0.0.1 NOMEDB: qv_banco_que_nao_existe")});
    // The cycle announces its start and blanks the status line when it ends.
    ASSERT_FALSE(ui_.status.isEmpty());
    EXPECT_EQ(ui_.status.first(), QStringLiteral("Iniciando Importação"));
    EXPECT_EQ(ui_.status.last(), QString());
}

TEST_F(ImportCicloTest, TerminalWithNothingToDeliverIsStillStamped) {
    // Stamped even with no sales, so the stamp means the terminal was reached, not that something
    // arrived.
    ciclo();
    EXPECT_FALSE(
        valor(central(), QStringLiteral("select datahoraimportacao from caixa where codcaixa = 1"))
            .isNull());
    EXPECT_EQ(contextosLog(), QStringList());
}

TEST_F(ImportCicloTest, WithNoOfflineTerminalOnlyTheStatusLineMoves) {
    // With no terminal flagged offline, none is visited: no sale arrives and no stamp is written.
    executa(central(), QStringLiteral("update caixa set pdvoffline = false"));
    vendaNoTerminal(terminal(), 1, 1);
    ciclo();
    EXPECT_EQ(ui_.status, (QStringList{QStringLiteral("Iniciando Importação"), QString()}));
    EXPECT_EQ(contagem(QStringLiteral("venda")), 0);
    EXPECT_TRUE(valor(central(), QStringLiteral("select datahoraimportacao from caixa")).isNull());
}

// The items of a sale are posted together; when the server refuses one
// item's posting, the items before it still post, the failure is logged
// once, and the next delivery posts the rest, nothing twice.
TEST_F(ImportCicloTest, RefusedPostingOfOneItemIsLoggedOnceAndTheOthersPostOnce) {
    // Three products of 10 units each; only the middle one, x, is refused by the trigger.
    const long long a = produto(QStringLiteral("Normal"), 10);
    const long long x = produto(QStringLiteral("Normal"), 10);
    const long long b = produto(QStringLiteral("Normal"), 10);
    // %1 puts x's code into the trigger, so only updates to that product fail.
    executa(central(),
            QStringLiteral(
                "create function recusa_estoque() returns trigger language plpgsql as $$ begin if "
                "new.codproduto = %1 then raise exception 'estoque bloqueado'; end if; return "
                "new; end $$")
                .arg(x));
    executa(central(),
            QStringLiteral(
                "create trigger recusa_estoque before update on produto for each row execute "
                "procedure recusa_estoque()"));
    const long long v = venda(terminal(), 1, 1, sessao(terminal(), 1, momento(8, 0), QVariant()));
    for (const auto& [n, p] : {std::pair{1, a}, std::pair{2, x}, std::pair{3, b}})
        item(terminal(), v, n, p, 1, true);
    ciclo();

    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("RecebeProdutoVenda")});
    EXPECT_EQ(textoLog().count(QStringLiteral("Conexao Banco de Dados")), 1);
    // a was posted before the refusal and stays at 9. x was refused and b, after it, was not
    // posted, so both remain at 10. The sale stays undelivered, which makes the next cycle retry
    // it.
    EXPECT_DOUBLE_EQ(estoque(a), 9);
    EXPECT_DOUBLE_EQ(estoque(x), 10);
    EXPECT_DOUBLE_EQ(estoque(b), 10);
    EXPECT_FALSE(sincronizada(v));

    // Without the trigger the retry posts x and b. a staying at 9 shows its earlier posting is not
    // repeated, and three item rows show none was doubled.
    executa(central(), QStringLiteral("drop trigger recusa_estoque on produto"));
    ciclo();
    EXPECT_DOUBLE_EQ(estoque(a), 9);
    EXPECT_DOUBLE_EQ(estoque(x), 9);
    EXPECT_DOUBLE_EQ(estoque(b), 9);
    EXPECT_EQ(contagem(QStringLiteral("produtovenda")), 3);
    EXPECT_TRUE(sincronizada(v));
}

// A window that waits for a person would hold every terminal's sync.
TEST_F(ImportCicloTest, StockFailureInsideTheCycleIsLoggedAndShownWithoutWaiting) {
    // Here every update of produto fails, so the first posting is refused.
    const long long p = produto(QStringLiteral("Normal"), 10);
    const long long v = venda(terminal(), 1, 1, sessao(terminal(), 1, momento(8, 0), QVariant()));
    item(terminal(), v, 1, p, 1, true);
    executa(central(),
            QStringLiteral(
                "create function recusa_estoque() returns trigger language plpgsql as $$ begin "
                "raise exception 'estoque bloqueado'; end $$"));
    executa(central(),
            QStringLiteral(
                "create trigger recusa_estoque before update on produto for each row execute "
                "procedure recusa_estoque()"));
    // Counts calls of the handler meant for failures outside the cycle; it must stay at 0 during
    // the cycle and fire once after it.
    int foraDoCiclo = 0;
    AjustesImportacao ajustes;
    ajustes.eventoEstoqueForaDoCiclo = [&](const db::DbError&) { ++foraDoCiclo; };
    ciclo(ajustes);

    // ui_.alertas stays empty: the failure goes only to the warning callback and the log.
    EXPECT_TRUE(ui_.alertas.empty());
    ASSERT_FALSE(avisos_.isEmpty());
    EXPECT_TRUE(avisos_.first().contains(QStringLiteral("estoque bloqueado")));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("Conexao Banco de Dados")));
    EXPECT_TRUE(contextosLog().contains(QStringLiteral("RecebeProdutoVenda")));
    EXPECT_EQ(foraDoCiclo, 0);
    // After the cycle the connection's own event is back.
    EXPECT_THROW(conexao_.DBPostgres.executa(QStringLiteral("update produto set quantidade = 1")),
                 db::SqlError);
    // The update after the cycle reached the outside handler, so the cycle had swapped in its own
    // only while it ran.
    EXPECT_EQ(foraDoCiclo, 1);
}

// What the window shows per terminal: the failure of a step or of the
// connection, the sales left undelivered, and a last import only for a
// terminal that arrived whole.
TEST_F(ImportCicloTest, EachTerminalsOutcomeIsRecordedForTheWindow) {
    // Three terminals with three outcomes: 1 fails in a step, 2 is delivered whole, 3 cannot be
    // reached.
    std::unique_ptr<db::Connection> dois = novoTerminal(2);
    executa(central(),
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, nomedb) "
                "values (3, '3', 1, true, '127.0.0.1', 'qv_banco_que_nao_existe')"));
    const long long p = produto(QStringLiteral("Normal"), 10);
    // Terminal 1 has two sales; only the second's item insert is refused by the trigger below.
    vendaComItem(terminal(), 1, 1, p);
    vendaComItem(terminal(), 1, 2, p);
    vendaComItem(*dois, 2, 1, p);
    // Terminal 1's second sale cannot write its items.
    executa(
        central(),
        QStringLiteral(
            "create function recusa_item() returns trigger language plpgsql as $$ begin if "
            "new.pdv_codcaixa = 1 and exists (select 1 from venda where codvenda = new.codvenda "
            "and numeronf = 2) then raise exception 'item recusado'; end if; return new; end $$"));
    executa(central(),
            QStringLiteral(
                "create trigger recusa_item before insert on produtovenda for each row execute "
                "procedure recusa_item()"));
    // The per-terminal situation is kept in estado, which the cycle fills through ajustes.
    EstadoCaixas estado(relogio_);
    AjustesImportacao ajustes;
    ajustes.estado = &estado;
    ciclo(ajustes);

    // Terminal 1: one sale left pending, the item step named as the failing table with its
    // message, and no last import.
    const auto um = estado.situacao(1);
    ASSERT_TRUE(um.has_value());
    EXPECT_EQ(um->numerocaixa, QStringLiteral("1"));
    EXPECT_EQ(um->vendasPendentes, 1);
    ASSERT_TRUE(um->ultimoErroImportacao.has_value());
    EXPECT_EQ(um->ultimoErroImportacao->tabela, QStringLiteral("RecebeProdutoVenda"));
    EXPECT_TRUE(um->ultimoErroImportacao->mensagem.contains(QStringLiteral("item recusado")));
    EXPECT_FALSE(um->ultimaImportacao.has_value());

    // Terminal 2 arrived whole, so its last import is the test clock's current time.
    const auto doisSituacao = estado.situacao(2);
    ASSERT_TRUE(doisSituacao.has_value());
    EXPECT_EQ(doisSituacao->vendasPendentes, 0);
    EXPECT_FALSE(doisSituacao->ultimoErroImportacao.has_value());
    EXPECT_EQ(doisSituacao->ultimaImportacao, relogio_.agora());

    // Terminal 3 is listed with a connection failure and no count of pending sales, since its
    // database was never read.
    const auto tres = estado.situacao(3);
    ASSERT_TRUE(tres.has_value()) << "the unreachable terminal is not listed";
    EXPECT_FALSE(tres->ultimaImportacao.has_value());
    EXPECT_FALSE(tres->vendasPendentes.has_value());
    ASSERT_TRUE(tres->ultimoErroImportacao.has_value());
    EXPECT_EQ(tres->ultimoErroImportacao->tabela, QStringLiteral("ConectaBancoPDV"));
    EXPECT_FALSE(tres->ultimoErroImportacao->mensagem.isEmpty());
}

// Stops where it is asked to: the sale under way arrives whole, the rest
// wait, and nothing is stamped that did not arrive.
class InterrompeNaSegundaVenda : public RecordingUserInterface {
public:
    // Read by the cycle through ajustes.interrompe; it is set while the second sale is being
    // received.
    std::atomic<bool> interrompe{false};
    void MostraStatus(const QString& texto) override {
        RecordingUserInterface::MostraStatus(texto);
        // Counts only the per-sale status lines. The second one raises the stop flag, so two sales
        // of terminal 1 arrive and the third waits.
        if (texto.startsWith(QStringLiteral("Recebe Venda ")) && ++vendas_ == 2) interrompe = true;
    }

private:
    // Number of sale status lines seen so far.
    int vendas_ = 0;
};

TEST_F(ImportCicloTest, StopRequestEndsTheCycleBetweenSalesWithNothingHalfApplied) {
    // Terminal 1 gets three sales plus an earlier closed session with one cash operation; terminal
    // 2 gets one sale that must not be visited.
    std::unique_ptr<db::Connection> dois = novoTerminal(2);
    const long long p = produto(QStringLiteral("Normal"), 10);
    for (int n = 1; n <= 3; ++n)
        vendaComItem(terminal(), 1, n, p);
    vendaComItem(*dois, 2, 1, p);
    // The session is closed at 7:30, so its cash operation is due for delivery; the stop must hold
    // it back too.
    const long long fechada = sessao(terminal(), 1, momento(7, 0), momento(7, 30));
    insere(terminal(), QStringLiteral("operadordecaixa"),
           {{QStringLiteral("codmovimentoacumulado"), fechada},
            {QStringLiteral("codcaixa"), 1},
            {QStringLiteral("datahoraaberutra"), momento(7, 5)},
            {QStringLiteral("tipo"), QStringLiteral("Suprimento")},
            {QStringLiteral("valoroperacao"), 50.0}},
           QStringLiteral("codoperadordecaixa"));
    EstadoCaixas estado(relogio_);
    InterrompeNaSegundaVenda ui;
    AjustesImportacao ajustes;
    ajustes.estado = &estado;
    ajustes.interrompe = &ui.interrompe;
    ciclo(ajustes, &ui);

    // Two sales with one item each: 10 − 2 = 8 in stock, and exactly two terminal sales are
    // flagged, so nothing arrived half-applied.
    EXPECT_EQ(contagem(QStringLiteral("venda")), 2);
    EXPECT_EQ(contagem(QStringLiteral("produtovenda")), 2) << "a sale stopped between its steps";
    EXPECT_DOUBLE_EQ(estoque(p), 8);
    EXPECT_EQ(numero(terminal(), QStringLiteral("select count(*) from venda where sincronizado")),
              2);
    // The closed session's operation and export flag are left untouched, and neither terminal is
    // stamped.
    EXPECT_EQ(contagem(QStringLiteral("operadordecaixa")), 0);
    EXPECT_FALSE(valor(terminal(),
                       QStringLiteral(
                           "select exportado from movimentoacumulado where datafinal is not null"))
                     .toBool());
    EXPECT_TRUE(
        valor(central(), QStringLiteral("select datahoraimportacao from caixa where codcaixa = 1"))
            .isNull());
    EXPECT_TRUE(
        valor(central(), QStringLiteral("select datahoraimportacao from caixa where codcaixa = 2"))
            .isNull());
    // Terminal 2 was never reached: its sale is unflagged and it has no situation.
    EXPECT_FALSE(valor(*dois, QStringLiteral("select sincronizado from venda")).toBool());
    ASSERT_TRUE(estado.situacao(1).has_value());
    EXPECT_EQ(estado.situacao(1)->vendasPendentes, 1);
    EXPECT_FALSE(estado.situacao(1)->ultimaImportacao.has_value());
    EXPECT_FALSE(estado.situacao(2).has_value()) << "a terminal visited after the stop";

    // The next cycle delivers the rest once.
    ciclo();
    // The next cycle runs without a stop and delivers sale 3 and terminal 2's sale. That gives 4
    // sales, 4 items, 10 − 4 = 6 in stock, and the session's operation.
    EXPECT_EQ(contagem(QStringLiteral("venda")), 4);
    EXPECT_EQ(contagem(QStringLiteral("produtovenda")), 4);
    EXPECT_DOUBLE_EQ(estoque(p), 6);
    EXPECT_EQ(contagem(QStringLiteral("operadordecaixa")), 1);
}

// A lost terminal connection ends that terminal's pass, as the export's does:
// its remaining sales wait for the next cycle instead of each connecting
// again, the terminal keeps its last import time, and the next terminal is
// imported.
TEST_F(ImportCicloTest, ALostTerminalConnectionEndsThatTerminalsPassAndTheNextOneIsImported) {
    std::unique_ptr<db::Connection> dois = novoTerminal(2);
    // Six sales in one open session of terminal 1, and one sale on terminal 2.
    const long long s = sessao(terminal(), 1, momento(8, 0), QVariant());
    for (int n = 1; n <= 6; ++n)
        venda(terminal(), 1, n, s);
    vendaNoTerminal(*dois, 2, 1);
    // The terminal's server ends the session that flags the second sale, as
    // a terminal restarting its server under the statement would.
    executa(terminal(),
            QStringLiteral("create function derruba() returns trigger language plpgsql as $$ "
                           "begin perform pg_terminate_backend(pg_backend_pid()); return new; "
                           "end $$"));
    executa(terminal(), QStringLiteral("create trigger derruba before update on venda for each "
                                       "row when (new.sincronizado and new.numeronf = 2) execute "
                                       "procedure derruba()"));
    EstadoCaixas estado(relogio_);
    AjustesImportacao ajustes;
    ajustes.estado = &estado;
    ciclo(ajustes);

    // The loss is logged under the step that flags the sale on the terminal.
    EXPECT_TRUE(contextosLog().contains(QStringLiteral("VendaSincronizada")))
        << textoLog().toStdString();
    // The loss shows when the second sale's flag is read back, under the
    // fourth; the fifth and sixth wait.
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from venda where codcaixa = 1 "
                                               "and numeronf > 4")),
              0)
        << "a sale after the loss connected again";
    // Sales 5 and 6 neither reached the central database nor were flagged.
    EXPECT_EQ(numero(terminal(), QStringLiteral("select count(*) from venda where sincronizado "
                                                "and numeronf > 4")),
              0);
    // Terminal 1 keeps a null stamp and no last import, with the flagging step as its recorded
    // error.
    EXPECT_TRUE(
        valor(central(), QStringLiteral("select datahoraimportacao from caixa where codcaixa = 1"))
            .isNull());
    ASSERT_TRUE(estado.situacao(1).has_value());
    EXPECT_FALSE(estado.situacao(1)->ultimaImportacao.has_value());
    ASSERT_TRUE(estado.situacao(1)->ultimoErroImportacao.has_value());
    EXPECT_EQ(estado.situacao(1)->ultimoErroImportacao->tabela,
              QStringLiteral("VendaSincronizada"));

    // Terminal 2 is still imported after terminal 1's loss, and it is flagged and stamped.
    EXPECT_TRUE(valor(*dois, QStringLiteral("select sincronizado from venda")).toBool());
    EXPECT_FALSE(
        valor(central(), QStringLiteral("select datahoraimportacao from caixa where codcaixa = 2"))
            .isNull());

    // The next cycle delivers the rest, each sale once.
    executa(terminal(), QStringLiteral("drop trigger derruba on venda"));
    // Re-delivering sales already in the central database must not duplicate them: six central
    // sales for caixa 1, and all six flagged.
    ciclo();
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from venda where codcaixa = 1")),
              6);
    EXPECT_EQ(numero(terminal(), QStringLiteral("select count(*) from venda where sincronizado")),
              6);
}

// The stock connection's error event from before the cycle is back after it.
TEST_F(ImportCicloTest, StockConnectionGetsItsPreviousErrorEventBack) {
    int antes = 0;
    // Handler set on the stock connection before any cycle.
    conexao_.DBPostgres.defineTratadorErro([&](const db::DbError&) { ++antes; });
    ciclo();
    // The failing query after the cycle reaches that handler, so the cycle put it back.
    EXPECT_THROW(conexao_.DBPostgres.executa(QStringLiteral("select 1/0")), db::SqlError);
    EXPECT_EQ(antes, 1);
}

} // namespace
} // namespace qv::test

/*
 * Checks that each terminal's situation, recorded in EstadoCaixas during import and export,
 * reaches the central database through GravaSituacaoCentral and comes back through
 * leSituacoesCentrais and carrega. The fixture points EstadoCaixas at an adjustable clock, so
 * every write carries a known timestamp with milliseconds. The gravador writes over dm1_'s central
 * connection, and each step's end triggers a write. Covered cases are a full field round trip, a
 * failing sale across cycles, a central database missing the tables, restarts and other runs
 * through Aplicacao, two writers racing on one row, and an SQL_ASCII database.
 */
#include "support/ImportFixture.h"

#include "app/Aplicacao.h"
#include "connections/EstadoCaixas.h"
#include "connections/SituacaoCentral.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/DataHora.h"
#include "db/DbError.h"
#include "import/RecebeCaixas.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace qv::test {
namespace {

// A Clock whose time is whatever momento holds. The tests move it between steps, and its 123 ms
// makes lost milliseconds visible.
class RelogioAjustavel : public Clock {
public:
    QDateTime agora() const override { return momento; }
    QDateTime momento{QDate(2026, 12, 13), QTime(10, 0, 0, 123)};
};

// The situation of each terminal kept in the central database: written at
// each step's end through the cycle's central connection, read back by a
// new record (a restart, another copy).
class SituacaoCaixasTest : public ImportacaoTeste {
protected:
    // The ini sets tempolimite=3 and esperaInicialMs=0 so cycles do not wait. The central
    // connection is opened before the gravador is attached, because the gravador writes through
    // dm1_.ZConnection1.
    void SetUp() override {
        ImportacaoTeste::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        escreveIni(QStringLiteral("[conexao]\ntempolimite=3\n[exportacao]\nesperaInicialMs=0\n"));
        ASSERT_TRUE(dm1_.ConectaBanco());
        estado_.defineGravador(&gravador_);
    }

    // Runs one import cycle over every terminal, with estado_ passed in so the cycle records into
    // the situation and, through the gravador, into the central tables.
    void ciclo() {
        AjustesImportacao ajustes;
        ajustes.esperaInicialMs = 0;
        ajustes.estado = &estado_;
        RecebeCaixas(dm1_, conexao_.DBPostgres, log_, ui_, {}, ajustes);
    }
    // Terminal 1's sales numbered 2 cannot write their items.
    void recusaItensDaVendaDois() {
        // The trigger raises 'item recusado' for items of terminal 1's sale numbered 2. That sale
        // then fails on every cycle until the trigger is dropped, while sale 1 goes through.
        executa(central(),
                QStringLiteral("create function recusa_item() returns trigger language plpgsql as "
                               "$$ begin if exists (select 1 from venda where codvenda = "
                               "new.codvenda and numeronf = 2) then raise exception "
                               "'item recusado'; end if; return new; end $$"));
        executa(central(), QStringLiteral("create trigger recusa_item before insert on "
                                          "produtovenda for each row execute procedure "
                                          "recusa_item()"));
    }
    // Opens a session at momento(8, numeronf) on terminal 1's database and gives it one sale with
    // one item of product p.
    void vendaComItem(int numeronf, long long p) {
        const long long v =
            venda(terminal(), 1, numeronf, sessao(terminal(), 1, momento(8, numeronf), QVariant()));
        item(terminal(), v, 1, p, 1, true);
    }
    // Terminal 3, switched off.
    void caixaDesligado() {
        // Terminal 3 points at an address and database nobody serves, so its connection step fails
        // on every cycle.
        executa(central(), QStringLiteral("insert into caixa (codcaixa, numerocaixa, "
                                          "codmodeloserie, pdvoffline, ip, nomedb) values (3, "
                                          "'3', 1, true, '127.0.0.9', 'pdv_desligado')"));
    }
    QString texto(const QString& sql) { return valor(central(), sql).toString(); }
    int linhasLog(const QString& trecho) { return int(textoLog().count(trecho)); }

    // Members initialise in declaration order. conexao_ must precede dm1_, dm1_ must precede
    // gravador_ (it takes dm1_.ZConnection1), and horas_ must precede estado_.
    TDMConexao conexao_{log_, relogio_};
    TDM1 dm1_{caminhos_, log_, ui_, conexao_};
    RelogioAjustavel horas_;
    EstadoCaixas estado_{horas_};
    GravaSituacaoCentral gravador_{dm1_.ZConnection1, log_};
};

TEST_F(SituacaoCaixasTest, EverythingTheWindowShowsIsReadBackByANewRecord) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    recusaItensDaVendaDois();
    vendaComItem(1, p);
    vendaComItem(2, p);
    // After this cycle sale 1 is imported and sale 2 is recorded as a failing import item.
    ciclo();
    // An export that met a failure, with entries left for the next cycle.
    horas_.momento = horas_.momento.addSecs(60);
    // The export events happen one minute later, at 10:01:00.123, with two pending tables, an
    // error whose message holds quotes, accents and a newline, and a failing entry 77.
    estado_.inicioExportacao(1, QStringLiteral("1"));
    estado_.pendentesExportacao(1, QStringLiteral("offline_produto"), 41);
    estado_.pendentesExportacao(1, QStringLiteral("offline_cliente"), 2);
    estado_.erroExportacao(1, QStringLiteral("produto"),
                           QStringLiteral("valor 'ação' recusado\nna linha 2"));
    estado_.falhaItem(1, LadoCiclo::Exportacao, QStringLiteral("produto"), 77);
    estado_.fimExportacao(1, true);

    // A snapshot of what was written in memory, to compare against what a fresh record reads from
    // the central tables.
    const SituacaoCaixa escrita = *estado_.situacao(1);
    RelogioAjustavel outroRelogio;
    // A separate EstadoCaixas with its own clock and no gravador stands in for a restarted
    // program, so all it knows comes from carrega.
    EstadoCaixas nova(outroRelogio);
    nova.carrega(leSituacoesCentrais(central()));
    const std::optional<SituacaoCaixa> lida = nova.situacao(1);
    ASSERT_TRUE(lida.has_value());
    EXPECT_EQ(lida->numerocaixa, QStringLiteral("1"));
    // The import counts as done only when every sale arrives. Sale 2 failed, so there is no last
    // import and the attempt stays at 10:00:00.123.
    EXPECT_FALSE(lida->ultimaImportacao.has_value()) << "an import with a failed sale";
    EXPECT_EQ(lida->tentativaImportacao, QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0, 123)));
    EXPECT_TRUE(lida->importacaoFalhou);
    ASSERT_TRUE(lida->ultimoErroImportacao.has_value());
    EXPECT_EQ(lida->ultimoErroImportacao->tabela, escrita.ultimoErroImportacao->tabela);
    EXPECT_TRUE(lida->ultimoErroImportacao->mensagem.contains(QStringLiteral("item recusado")));
    // The one pending sale is sale 2.
    EXPECT_EQ(lida->vendasPendentes, 1);
    EXPECT_FALSE(lida->ultimaExportacao.has_value());
    EXPECT_TRUE(lida->exportacaoFalhou);
    ASSERT_TRUE(lida->ultimoErroExportacao.has_value());
    EXPECT_EQ(lida->ultimoErroExportacao->quando,
              QDateTime(QDate(2026, 12, 13), QTime(10, 1, 0, 123)));
    EXPECT_EQ(lida->ultimoErroExportacao->tabela, QStringLiteral("produto"));
    EXPECT_EQ(lida->ultimoErroExportacao->mensagem,
              QStringLiteral("valor 'ação' recusado\nna linha 2"));
    EXPECT_EQ(lida->pendentesPorTabela, escrita.pendentesPorTabela);
    // Two failing entries come back, the export's entry 77 carrying the export error's message and
    // the import's failing sale.
    ASSERT_EQ(lida->falhas.size(), 2u);
    EXPECT_EQ(lida->falhas[0].lado, LadoCiclo::Exportacao);
    EXPECT_EQ(lida->falhas[0].codigo, 77);
    EXPECT_EQ(lida->falhas[0].mensagem, QStringLiteral("valor 'ação' recusado\nna linha 2"));
    EXPECT_EQ(lida->falhas[1].lado, LadoCiclo::Importacao);
    EXPECT_EQ(lida->falhas[1].tabela, QStringLiteral("venda"));
    EXPECT_EQ(lida->atualizadoEm, escrita.atualizadoEm);

    // The export goes through next time: its failure stays on record as the
    // last one, the attempt no longer counts as failed.
    horas_.momento = horas_.momento.addSecs(60);
    estado_.inicioExportacao(1, QStringLiteral("1"));
    estado_.fimExportacao(1, true);
    nova.carrega(leSituacoesCentrais(central()));
    EXPECT_FALSE(nova.situacao(1)->exportacaoFalhou);
    EXPECT_EQ(nova.situacao(1)->ultimaExportacao, horas_.momento);
    EXPECT_EQ(nova.situacao(1)->ultimoErroExportacao->tabela, QStringLiteral("produto"));
    EXPECT_TRUE(nova.situacao(1)->pendentesPorTabela.empty());
    ASSERT_EQ(nova.situacao(1)->falhas.size(), 1u) << "the entry went through";
    EXPECT_EQ(nova.situacao(1)->falhas[0].tabela, QStringLiteral("venda"));
}

// Times travel as they were taken, to the millisecond, in any time zone.
TEST_F(SituacaoCaixasTest, FailingSalesFirstFailureAndCountGrowOverTwoCyclesValor) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    recusaItensDaVendaDois();
    vendaComItem(1, p);
    const long long falha = [&] {
        const long long v =
            venda(terminal(), 1, 2, sessao(terminal(), 1, momento(8, 2), QVariant()));
        item(terminal(), v, 1, p, 1, true);
        return v;
    }();
    ciclo();
    // The second cycle runs at 11:30:05.456, which gives ultimafalha and tentativaimportacao a
    // value distinct from the first cycle's 10:00:00.123.
    horas_.momento = QDateTime(QDate(2026, 12, 13), QTime(11, 30, 5, 456));
    ciclo();

    const QString sql = QStringLiteral(
        "select primeirafalha::text || ' ' || ultimafalha::text || ' ' || tentativas || ' ' || "
        "mensagem from situacao_caixa_falha where codcaixa = 1 and lado = 'importacao' and "
        "tabela = 'venda' and codigo = %1");
    const QString linha = texto(sql.arg(falha));
    EXPECT_TRUE(
        linha.startsWith(QStringLiteral("2026-12-13 10:00:00.123 2026-12-13 11:30:05.456 2 ")))
        << linha.toStdString();
    EXPECT_TRUE(linha.contains(QStringLiteral("item recusado"))) << linha.toStdString();
    // Repeating the failure updates the same row, never adding a second one.
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from situacao_caixa_falha")), 1);
    EXPECT_EQ(texto(QStringLiteral("select vendaspendentes || ' ' || importacaofalhou || ' ' || "
                                   "tentativaimportacao from situacao_caixa")),
              QStringLiteral("1 true 2026-12-13 11:30:05.456"));

    // Once it arrives it is no longer failing.
    executa(central(), QStringLiteral("drop trigger recusa_item on produtovenda"));
    // With the trigger gone, the third cycle at 12:30:05.456 imports sale 2. Its failure row is
    // deleted, nothing stays pending, and that time becomes the last import.
    horas_.momento = horas_.momento.addSecs(3600);
    ciclo();
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from situacao_caixa_falha")), 0);
    EXPECT_EQ(texto(QStringLiteral("select vendaspendentes || ' ' || importacaofalhou || ' ' || "
                                   "ultimaimportacao from situacao_caixa")),
              QStringLiteral("0 false 2026-12-13 12:30:05.456"));
}

// A store whose central database predates the tables (its schema run
// failed, or an older copy set it up) loses the lasting copy, nothing else.
TEST_F(SituacaoCaixasTest, CentralDatabaseWithoutTheTablesStillRunsTheCycle) {
    // Dropping all three situation tables leaves only the in-memory record. The cycles must still
    // import both sales and stamp caixa.datahoraimportacao.
    executa(central(), QStringLiteral("drop table situacao_caixa, situacao_caixa_pendente, "
                                      "situacao_caixa_falha"));
    const long long p = produto(QStringLiteral("Normal"), 10);
    vendaComItem(1, p);
    ciclo();
    vendaComItem(2, p);
    ciclo();

    EXPECT_EQ(contagem(QStringLiteral("venda")), 2);
    EXPECT_FALSE(valor(central(), QStringLiteral("select datahoraimportacao from caixa where "
                                                 "codcaixa = 1"))
                     .isNull());
    ASSERT_TRUE(estado_.situacao(1).has_value());
    EXPECT_EQ(estado_.situacao(1)->ultimaImportacao, horas_.momento);
    // Logged once, not at every terminal of every cycle.
    EXPECT_EQ(linhasLog(QStringLiteral("A situação dos caixas não foi gravada no banco central")),
              1)
        << textoLog().toStdString();
}

// The program's own wiring: a cycle of one run writes, the next run's
// start-up reads it back.
TEST_F(SituacaoCaixasTest, ASituationWrittenByOneRunIsThereAfterARestart) {
    // The first Aplicacao's scope closes before the second is built, so the second sees only what
    // the first left in the central database.
    caixaDesligado();
    {
        Aplicacao primeira(caminhos_, ui_);
        ASSERT_TRUE(primeira.atualizaBancos().prontoParaCiclos());
        ASSERT_TRUE(primeira.importa({}).completo);
    }
    Aplicacao segunda(caminhos_, ui_);
    // Before atualizaBancos the new run's record is empty, and after it the written situations are
    // there.
    EXPECT_FALSE(segunda.estadoCaixas().situacao(3).has_value());
    ASSERT_TRUE(segunda.atualizaBancos().prontoParaCiclos());
    const std::optional<SituacaoCaixa> desligado = segunda.estadoCaixas().situacao(3);
    ASSERT_TRUE(desligado.has_value());
    EXPECT_TRUE(desligado->importacaoFalhou);
    ASSERT_TRUE(desligado->ultimoErroImportacao.has_value());
    // The unreachable terminal's recorded error names the step ConectaBancoPDV, while terminal 1
    // was reached and imported.
    EXPECT_EQ(desligado->ultimoErroImportacao->tabela, QStringLiteral("ConectaBancoPDV"));
    const std::optional<SituacaoCaixa> alcancado = segunda.estadoCaixas().situacao(1);
    ASSERT_TRUE(alcancado.has_value());
    EXPECT_TRUE(alcancado->ultimaImportacao.has_value());
    EXPECT_FALSE(alcancado->importacaoFalhou);
}

// The purge's warning, a week before a terminal stops holding change-log
// entries back, is part of the situation while it lasts.
TEST_F(SituacaoCaixasTest, PurgeWarningIsKeptWhileItLasts) {
    // Terminal 3's last update is set 25 days and 1 hour back, and the warning must say that in 5
    // days it stops holding the purge back.
    executa(central(),
            QStringLiteral("insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, "
                           "ip, nomedb, versao_produto, ultimaatualizacao) values (3, '3', 1, "
                           "true, '127.0.0.9', 'pdv_desligado', 5, localtimestamp - interval "
                           "'25 days 1 hour')"));
    const QString aviso =
        QStringLiteral("select coalesce(avisopurga, '-') from situacao_caixa where codcaixa = 3");
    Aplicacao aplicacao(caminhos_, ui_);
    ASSERT_TRUE(aplicacao.atualizaBancos().prontoParaCiclos());
    ASSERT_TRUE(aplicacao.exporta({}).completo);
    EXPECT_TRUE(texto(aviso).startsWith(QStringLiteral("Caixa 3 sem exportação completa desde ")))
        << texto(aviso).toStdString();
    EXPECT_TRUE(texto(aviso).contains(QStringLiteral("em 5 dias deixa de segurar a limpeza")));
    // The in-memory record carries the same text as the central row.
    EXPECT_EQ(aplicacao.estadoCaixas().situacao(3)->avisoPurga, texto(aviso));

    // Back within the retention: the warning goes.
    executa(central(), QStringLiteral("update caixa set ultimaatualizacao = localtimestamp where "
                                      "codcaixa = 3"));
    ASSERT_TRUE(aplicacao.exporta({}).completo);
    EXPECT_EQ(texto(aviso), QStringLiteral("-"));
}

// A cycle run by another copy (a scheduled command-line run, another PC)
// reaches the window's record when its next cycle starts.
TEST_F(SituacaoCaixasTest, AnotherRunsResultReachesTheRecordAtTheNextCycle) {
    caixaDesligado();
    // The window's application is loaded first. The command-line run then imports and ends, so its
    // result is in the central database but not in the window's record.
    Aplicacao janela(caminhos_, ui_);
    ASSERT_TRUE(janela.atualizaBancos().prontoParaCiclos());
    {
        Aplicacao linhaDeComando(caminhos_, ui_);
        ASSERT_TRUE(linhaDeComando.atualizaBancos().prontoParaCiclos());
        ASSERT_TRUE(linhaDeComando.importa({}).completo);
    }
    EXPECT_FALSE(janela.estadoCaixas().situacao(3).has_value());
    // The window's own next cycle (an export) reads the other run's import result, then adds its
    // own failed export.
    ASSERT_TRUE(janela.exporta({}).completo);
    const std::optional<SituacaoCaixa> s = janela.estadoCaixas().situacao(3);
    ASSERT_TRUE(s.has_value());
    ASSERT_TRUE(s->ultimoErroImportacao.has_value()) << "the other run's import";
    EXPECT_EQ(s->ultimoErroImportacao->tabela, QStringLiteral("ConectaBancoPDV"));
    ASSERT_TRUE(s->ultimoErroExportacao.has_value()) << "its own export";
    // And the import side the other run wrote is still there after the export's write.
    EXPECT_EQ(texto(QStringLiteral("select importacaofalhou::text || exportacaofalhou::text from "
                                   "situacao_caixa where codcaixa = 3")),
              QStringLiteral("truetrue"));
}

// Two copies on two PCs writing the same terminal's row at once: the second
// waits for the first and updates the row it inserted.
TEST_F(SituacaoCaixasTest, TwoCopiesWritingOneTerminalAtOnceBothLand) {
    // A second connection inserts terminal 1's row inside an open transaction and holds it
    // uncommitted, so the gravador's write from the thread must wait on that row.
    db::Connection outra;
    outra.defineParametros(parametros());
    outra.abreTransacao();
    outra.executa(QStringLiteral("insert into situacao_caixa (codcaixa, numerocaixa, "
                                 "ultimaexportacao) values (1, '1', '2026-12-13 09:00:00.5')"));
    std::thread copia([this] {
        estado_.inicioImportacao(1, QStringLiteral("1"));
        estado_.fimImportacao(1, true);
    });
    bool esperou = false;
    // Polls for up to 200 × 25 ms = 5 s until some session of this database waits on a lock, which
    // shows the thread's write is blocked.
    for (int i = 0; i < 200 && !esperou; ++i) {
        esperou = numero(central(), QStringLiteral("select count(*) from pg_stat_activity where "
                                                   "datname = current_database() and "
                                                   "wait_event_type = 'Lock'")) > 0;
        if (!esperou) QThread::msleep(25);
    }
    // Committing releases the lock, and the waiting write then updates the now-visible row instead
    // of failing.
    outra.confirmaTransacao();
    copia.join();
    EXPECT_TRUE(esperou);
    // The row keeps the other copy's export time and gains this copy's import time, and no write
    // failure was logged.
    EXPECT_EQ(texto(QStringLiteral("select ultimaexportacao::text || ' ' || ultimaimportacao::text "
                                   "from situacao_caixa where codcaixa = 1")),
              QStringLiteral("2026-12-13 09:00:00.5 2026-12-13 10:00:00.123"));
    EXPECT_EQ(linhasLog(QStringLiteral("A situação dos caixas não foi gravada")), 0)
        << textoLog().toStdString();
}

// An older store's central database in SQL_ASCII: what a server said,
// accents and all, reads back as it was written.
TEST(SituacaoCentralValor, TextRoundTripsThroughAnSqlAsciiCentralDatabase) {
    QString banco;
    // Creating a database in SQL_ASCII can fail on some servers. The test then skips, except when
    // CI=true, where it fails.
    try {
        banco = criaBancoComCodificacao(QStringLiteral("qvsituacao"), QStringLiteral("SQL_ASCII"));
    } catch (const db::DbError& e) {
        if (qgetenv("CI") == "true") FAIL() << e.mensagem().toStdString();
        GTEST_SKIP() << e.mensagem().toStdString();
    }
    // The deleter drops the temporary database when the scope ends, including on an early return
    // from a failed ASSERT.
    const std::unique_ptr<const QString, void (*)(const QString*)> apaga(
        &banco, [](const QString* n) { apagaBanco(*n); });
    db::Connection central;
    central.defineParametros(parametrosServidor(banco));
    // Runs the situation tables' schema script on the new database, since nothing else creates
    // them there.
    QFile script(QStringLiteral(QV_SOURCE_DIR "/schema/sql/0047_situacao_caixas.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    central.executaSimples(QString::fromUtf8(script.readAll()));

    QTemporaryDir pasta;
    RelogioAjustavel relogio;
    LogArquivo log(ProgramPaths(pasta.path()), relogio, nullptr);
    GravaSituacaoCentral gravador(central, log);
    EstadoCaixas estado(relogio);
    estado.defineGravador(&gravador);
    // A message with accented letters, an em dash and guillemets, none of which are ASCII, must
    // read back unchanged from both the import error and the failing entry.
    const QString mensagem = QStringLiteral("preço inválido — ação «x»");
    estado.inicioImportacao(1, QStringLiteral("1"));
    estado.erroImportacao(1, QStringLiteral("RecebeProdutoVenda"), mensagem);
    estado.falhaItem(1, LadoCiclo::Importacao, QStringLiteral("venda"), 5);
    // Three repeated transactions, recorded before the import's end, are also expected to come
    // back.
    estado.transacoesRepetidas(1, 3);
    estado.fimImportacao(1, true);

    const std::vector<SituacaoCaixa> lidas = leSituacoesCentrais(central);
    ASSERT_EQ(lidas.size(), 1u);
    ASSERT_TRUE(lidas[0].ultimoErroImportacao.has_value());
    EXPECT_EQ(lidas[0].ultimoErroImportacao->mensagem, mensagem);
    ASSERT_EQ(lidas[0].falhas.size(), 1u);
    EXPECT_EQ(lidas[0].falhas[0].mensagem, mensagem);
    EXPECT_EQ(lidas[0].tentativaImportacao, relogio.momento);
    EXPECT_EQ(lidas[0].transacoesRepetidas, 3);
}

} // namespace
} // namespace qv::test

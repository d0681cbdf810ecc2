/*
 * Tests the schema update run (TDMAtualizacao) against a live PostgreSQL database, judging each
 * run by the traces it leaves. The fixture creates a configuracao table whose trigger copies every
 * stored version into historico. It also writes a six-script catalogue into a temporary folder,
 * where each script inserts its own index into execucoes. Tests seed a stored version, call roda,
 * and compare the traces, the result, the log lines and the window pump counts. Later fixtures run
 * the real catalogue on an empty database and check the ConfereEsquema gate on altered schemas.
 */
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "schema/ColunasRequeridas.h"
#include "schema/ConfereEsquema.h"
#include "schema/TDMAtualizacao.h"
#include "schema/TravaAtualizacao.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace qv::test {
namespace {

// A small catalogue whose scripts leave a trace of every run, and a history
// of every version stored.
class SchemaUpdateTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // When the base fixture skipped or failed, no database is there to build on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The trigger fires after insert as well as update, so the first store of a version into
        // an empty configuracao also leaves its row in historico.
        conexao().executaSimples(
            QStringLiteral("create table configuracao (codconfiguracao serial primary key, "
                           "versaobanco varchar(20));"
                           "create table execucoes (id serial, n int);"
                           "create table historico (id serial, versao text);"
                           "create function f_hist() returns trigger as $$ begin"
                           "  insert into historico (versao) values (new.versaobanco); return new; "
                           "end $$ language plpgsql;"
                           "create trigger tg_hist after insert or update on configuracao for each "
                           "row execute procedure f_hist();"));
    }

    // Script i records its own run; some carry the cases below.
    void escreveCatalogo(const QStringList& extras = {}) {
        // File i is named with i zero-padded to four digits, for example 0003_s.sql.
        for (int i = 0; i < 6; ++i) {
            QString texto = QStringLiteral("insert into execucoes (n) values (%1);\n").arg(i);
            if (i < extras.size()) texto += extras[i];
            // Clearing comes after the extras are appended, so script 3 stays wholly empty even
            // when extras has an entry for it. It leaves no row in execucoes, yet its version
            // still appears in historico.
            if (i == 3) texto.clear(); // an empty script
            QFile f(pasta_.filePath(QStringLiteral("%1_s.sql").arg(i, 4, 10, QLatin1Char('0'))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto.toUtf8());
        }
    }

    ResultadoAtualizacao roda(UserInterface& ui,
                              std::chrono::milliseconds espera = std::chrono::seconds(60)) {
        // The catalogue is rebuilt from the folder on every call, so it sees whatever
        // escreveCatalogo wrote last.
        const TAtualizacaoBanco catalogo(pasta_.path());
        OpcoesAtualizacao opcoes;
        opcoes.esperaMaxima = espera;
        // Each log call becomes one line, context and message joined by a space, which the tests
        // compare whole or by prefix and suffix.
        opcoes.gravaLog = [this](const QString& contexto, const QString& mensagem) {
            log_ << contexto + QLatin1Char(' ') + mensagem;
        };
        TDMAtualizacao modulo(ui, catalogo, opcoes);
        return modulo.AtualizaBanco(conexao());
    }
    // Runs with the fixture UI, so its pump counter accumulates across calls and tests subtract a
    // baseline.
    ResultadoAtualizacao roda() { return roda(ui_); }
    // Returns the first column of every row joined by commas, and an empty string when there are
    // no rows.
    QString consulta(const QString& sql) {
        const db::Result r = conexao().executa(sql);
        QStringList v;
        for (int i = 0; i < r.linhas(); ++i)
            v << r.texto(i, 0);
        return v.join(QLatin1Char(','));
    }
    QString versao() {
        // coalesce turns a NULL version into the text null; with no row at all the result is
        // empty.
        return consulta(QStringLiteral("select coalesce(versaobanco, 'null') from configuracao"));
    }
    QString execucoes() { return consulta(QStringLiteral("select n from execucoes order by id")); }
    QString historico() {
        return consulta(QStringLiteral("select versao from historico order by id"));
    }

    QTemporaryDir pasta_;
    RecordingUserInterface ui_;
    QStringList log_; // "context message", one a line
};

TEST_F(SchemaUpdateTest, RunsWhatTheStoredVersionLacks) {
    const struct {
        const char* armazenada; // nullptr: SQL NULL
        const char* execucoes;
        const char* historico;
        int versaoFinal;
        const char* log; // the one line expected, or nullptr
    } casos[] = {
        {"", "0,1,2,4,5", "0,1,2,3,4,5", 5, nullptr},
        {nullptr, "0,1,2,4,5", "0,1,2,3,4,5", 5, nullptr},
        {"2", "4,5", "3,4,5", 5, nullptr},
        {"5", "", "", 5, nullptr},
        // A database already updated by a newer program: left alone, and said so.
        {"9999", "", "", 9999,
         "na versão 9999, posterior à última deste programa (5): nenhum script executado"},
    };
    // The same catalogue serves every case; only the stored version changes.
    escreveCatalogo();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.armazenada ? caso.armazenada : "NULL");
        // Resets all three tables so each case starts from one configuracao row and empty traces.
        conexao().executaSimples(QStringLiteral("truncate configuracao, execucoes, historico"));
        conexao().executa(
            QStringLiteral("insert into configuracao (versaobanco) values (:v)"),
            {{QStringLiteral("v"),
              caso.armazenada ? QVariant(QString::fromLatin1(caso.armazenada)) : QVariant()}});
        // Drops the historico row that the seeding insert fired, so only stores made by the run
        // remain.
        conexao().executaSimples(QStringLiteral("truncate historico"));
        // ui_ lives across cases, so pumps are counted from this baseline.
        const int pumps = ui_.mensagensProcessadas;
        log_.clear();
        const ResultadoAtualizacao r = roda();
        EXPECT_TRUE(r.completo());
        EXPECT_EQ(r.versaoFinal, caso.versaoFinal);
        if (caso.log) {
            ASSERT_EQ(log_.size(), 1);
            // The single line begins with the context AtualizaBanco, then Banco server/database,
            // before the message.
            EXPECT_TRUE(log_[0].startsWith(
                QStringLiteral("AtualizaBanco Banco %1/%2 ").arg(parametros().servidor, banco())))
                << log_[0].toStdString();
            EXPECT_TRUE(log_[0].endsWith(QString::fromUtf8(caso.log))) << log_[0].toStdString();
        } else {
            EXPECT_EQ(log_, QStringList());
        }
        // For stored version 2, scripts 3, 4 and 5 run, but script 3 is empty, so execucoes is 4,5
        // while historico is 3,4,5.
        EXPECT_EQ(execucoes(), QString::fromLatin1(caso.execucoes));
        EXPECT_EQ(historico(), QString::fromLatin1(caso.historico));
        // One pump per stored version: historico 3,4,5 has two commas plus one, giving 3; an empty
        // historico gives 0.
        EXPECT_EQ(ui_.mensagensProcessadas - pumps,
                  QString::fromLatin1(caso.historico).count(QLatin1Char(',')) +
                      (*caso.historico ? 1 : 0));
    }
    // The last case leaves 9999 in place, so a newer version is never lowered to 5.
    EXPECT_EQ(versao(), QStringLiteral("9999"));
}

TEST_F(SchemaUpdateTest, FailingStatementsAreSkippedAndTheVersionStillAdvances) {
    // Script 1 gets a select on a missing table followed by an insert of 10. Script 2 re-adds the
    // existing column n and alters a missing table.
    escreveCatalogo(
        {QString(),
         QStringLiteral("select * from nao_existe;\ninsert into execucoes (n) values (10);"),
         QStringLiteral(
             "alter table execucoes add column n int;\nalter table nao_existe add x int;")});
    roda();
    // The 10 right after 1 shows that a failing statement does not stop the rest of its script.
    // Script 2 still recorded its 2 although both of its added statements fail.
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,10,2,4,5"));
    EXPECT_EQ(versao(), QStringLiteral("5"));
}

TEST_F(SchemaUpdateTest, ConfiguracaoWithoutRowGetsOneOnTheFirstStore) {
    escreveCatalogo();
    // No configuracao row was seeded here.
    roda();
    EXPECT_EQ(versao(), QStringLiteral("5"));
    // Six history rows show that the first store inserted the row and the next five updated it.
    EXPECT_EQ(historico(), QStringLiteral("0,1,2,3,4,5"));
}

TEST_F(SchemaUpdateTest, UnreadableVersionRaisesBeforeAnyScript) {
    escreveCatalogo();
    conexao().executa(QStringLiteral("insert into configuracao (versaobanco) values ('abc')"));
    // Text that is not a number is rejected.
    EXPECT_THROW(roda(), ErroAtualizacao);
    conexao().executaSimples(QStringLiteral("alter table configuracao drop column versaobanco"));
    // A missing version column is rejected the same way.
    EXPECT_THROW(roda(), ErroAtualizacao);
    // Neither rejected run executed any script.
    EXPECT_EQ(execucoes(), QString());

    // A separate connection with the fixture's parameters but another database name. The test
    // expects the connection error itself to come out of AtualizaBanco.
    db::Connection semBanco;
    auto p = parametros();
    p.banco = QStringLiteral("banco_inexistente");
    semBanco.defineParametros(p);
    const TAtualizacaoBanco catalogo(pasta_.path());
    // Built without OpcoesAtualizacao, so the default options apply.
    TDMAtualizacao modulo(ui_, catalogo);
    EXPECT_THROW(modulo.AtualizaBanco(semBanco), db::ConnectionError);
}

// The server drops the run's connection in the middle of script 2: the run
// stops there, and the next one runs script 2 again whole and goes on.
TEST_F(SchemaUpdateTest, InterruptedRunResumesAtTheScriptItDidNotFinish) {
    // having count(*) = 1 makes the session kill itself only when exactly one n = 2 row exists,
    // that is, in the first run right after script 2's own insert. In the second run the count is
    // 2, so nothing is killed and 20 is inserted.
    escreveCatalogo(
        {QString(), QString(),
         QStringLiteral("select pg_terminate_backend(pg_backend_pid()) from execucoes where n = 2 "
                        "having count(*) = 1;\ninsert into execucoes (n) values (20);")});
    ResultadoAtualizacao r = roda();
    EXPECT_FALSE(r.completo()) << "a run that stopped early reported success";
    // Version 1 is the last one stored; script 2's insert stayed, but its version did not.
    EXPECT_EQ(r.versaoFinal, 1);
    EXPECT_EQ(versao(), QStringLiteral("1"));
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2"));
    r = roda();
    EXPECT_TRUE(r.completo());
    EXPECT_EQ(versao(), QStringLiteral("5"));
    // The second run repeats script 2 in full (2, then 20) and continues with 4 and 5.
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2,2,20,4,5"));
}

// The version of script 3 cannot be stored: the run stops quietly there and
// its result says the database is behind.
TEST_F(SchemaUpdateTest, VersionNotStoredEndsTheRunIncomplete) {
    escreveCatalogo();
    // This before-update trigger refuses only the value 3. Version 0 is stored by an insert and
    // never reaches it.
    conexao().executaSimples(
        QStringLiteral("create function f_recusa() returns trigger as $$ begin"
                       "  if new.versaobanco = '3' then raise exception 'recusada'; end if; return "
                       "new; end $$ language plpgsql;"
                       "create trigger tg_recusa before update on configuracao for each row "
                       "execute procedure f_recusa();"));
    const ResultadoAtualizacao r = roda();
    EXPECT_FALSE(r.completo());
    // With no configuracao row the initial version reads as -1.
    EXPECT_EQ(r.versaoInicial, -1);
    EXPECT_EQ(r.versaoFinal, 2);
    EXPECT_EQ(r.ultimaVersao, 5);
    EXPECT_EQ(versao(), QStringLiteral("2"));
    // Script 3 is empty, and script 4 never ran because the store of version 3 failed first.
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2"));
}

// Pumps the window slowly: the run stays idle between two scripts.
class InterfaceLenta : public RecordingUserInterface {
public:
    void ProcessaMensagens() override {
        RecordingUserInterface::ProcessaMensagens();
        // 300 ms per pump is longer than the 100 ms idle timeout that script 2 sets.
        QThread::msleep(300);
    }
};

// Script 2 makes the server end the run's session while it is idle; the
// connection opens a new one by itself for the next statement, without the
// lock, so the run must stop rather than go on beside another run.
TEST_F(SchemaUpdateTest, RunStopsWhenItsSessionWasReplaced) {
    // The setting lasts only for the session that runs script 2.
    escreveCatalogo({QString(), QString(), QStringLiteral("set idle_session_timeout = 100;")});
    InterfaceLenta lenta;
    const ResultadoAtualizacao r = roda(lenta);
    EXPECT_FALSE(r.completo());
    // Version 2 was stored before the idle gap ended the session.
    EXPECT_EQ(versao(), QStringLiteral("2"));
    // The fast fixture UI leaves no idle gap, and a new session does not carry the timeout, so
    // this run reaches 5.
    EXPECT_EQ(roda().versaoFinal, 5);
    // Scripts 0 to 2 are not repeated; the second run starts after the stored version 2.
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2,4,5"));
}

// Another program holds the database for longer than the run will wait: the
// run touches nothing, pumps the window while it waits and notes it once.
TEST_F(SchemaUpdateTest, DatabaseHeldByAnotherRunIsLeftAloneAfterTheWait) {
    escreveCatalogo();
    conexao().executa(QStringLiteral("insert into configuracao (versaobanco) values ('1')"));
    // The test's own connection takes the update lock key and keeps it until the unlock below.
    conexao().executa(QStringLiteral("select pg_advisory_lock(:k)"),
                      {{QStringLiteral("k"), TravaAtualizacao::kChave}});
    const int pumps = ui_.mensagensProcessadas;
    // A 600 ms limit, which the log renders as 0.6 s.
    const ResultadoAtualizacao r = roda(ui_, std::chrono::milliseconds(600));
    EXPECT_TRUE(r.ocupado);
    EXPECT_FALSE(r.completo());
    // The run keeps pumping the window while it waits for the lock.
    EXPECT_GE(ui_.mensagensProcessadas - pumps, 2);
    EXPECT_EQ(execucoes(), QString());
    EXPECT_EQ(versao(), QStringLiteral("1"));
    EXPECT_EQ(log_, QStringList{QStringLiteral(
                                    "AtualizaBanco Banco %1/%2 em atualização por outra execução: "
                                    "não atualizado após 0.6 s de espera")
                                    .arg(parametros().servidor, banco())});

    conexao().executa(QStringLiteral("select pg_advisory_unlock(:k)"),
                      {{QStringLiteral("k"), TravaAtualizacao::kChave}});
    EXPECT_TRUE(roda().completo());
    // Stored version 1 was untouched, so scripts 2 to 5 run; script 3 is empty.
    EXPECT_EQ(execucoes(), QStringLiteral("2,4,5"));
}

// Two real runs on one database, the second started while the first is in
// its scripts: every script runs once, and the second finds nothing to do.
TEST_F(SchemaUpdateTest, TwoRunsNeverRunTheSameScriptsSideBySide) {
    QStringList lentos;
    // Each script sleeps 0.15 s, so the first run stays in its scripts long enough for the second
    // to start.
    for (int i = 0; i < 6; ++i)
        lentos << QStringLiteral("select pg_sleep(0.15);");
    escreveCatalogo(lentos);
    ResultadoAtualizacao primeira;
    // The first run gets its own UI on another thread.
    std::thread outraMaquina([&] {
        RecordingUserInterface ui;
        primeira = roda(ui);
    });
    const QDeadlineTimer prazo(10000);
    // Polls until script 0's row is visible, giving up after 10 s.
    while (execucoes().isEmpty() && !prazo.hasExpired())
        QThread::msleep(20);
    RecordingUserInterface ui;
    // The second run starts while the first is in its scripts; the assertions below show it ran
    // none and found version 5.
    const ResultadoAtualizacao segunda = roda(ui);
    // Joining before the checks also makes primeira's value safe to read here.
    outraMaquina.join();

    EXPECT_TRUE(primeira.completo());
    EXPECT_TRUE(segunda.completo());
    EXPECT_EQ(segunda.versaoInicial, 5);
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2,4,5"));
    EXPECT_EQ(historico(), QStringLiteral("0,1,2,3,4,5"));
}

// The real catalogue on a database with no tables at all, then again.
class SchemaUpdateFull : public DatabaseTest {};

TEST_F(SchemaUpdateFull, EmptyDatabaseReachesTheLastVersionWithEveryRequiredColumn) {
    db::Connection& c = conexao();
    RecordingUserInterface ui;
    // The default constructor gives the real catalogue rather than a folder.
    const TAtualizacaoBanco catalogo;
    // Versions count from 0, so the last one is the number of updates minus one.
    const int ultima = catalogo.ListaAtualizacoes().Count() - 1;
    const QStringList requeridas = colunasRequeridas();
    // A database the cycles must not touch: nothing of theirs is there.
    const EsquemaAusente vazio = ConfereEsquema(c);
    EXPECT_EQ(vazio.total, requeridas.size());
    // The default listing holds the first five missing columns, in required-list order.
    EXPECT_EQ(vazio.primeiras, requeridas.mid(0, 5));
    {
        TDMAtualizacao modulo(ui, catalogo);
        const ResultadoAtualizacao r = modulo.AtualizaBanco(c);
        EXPECT_TRUE(r.completo());
        EXPECT_EQ(r.versaoFinal, ultima);
        EXPECT_EQ(r.versaoInicial, -1);
        // After the run the label shows the last step out of the last, for example Etapa : 40 De :
        // 40 if the last version were 40.
        EXPECT_EQ(modulo.status().rotulo,
                  QStringLiteral("Atualizando Banco de Dados Etapa : %1 De : %1").arg(ultima));
        // The status is hidden once the run ends.
        EXPECT_FALSE(modulo.status().visivel);
    }
    EXPECT_EQ(c.executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0),
              QString::number(ultima));

    const int pumps = ui.mensagensProcessadas;
    {
        TDMAtualizacao modulo(ui, catalogo);
        const ResultadoAtualizacao r = modulo.AtualizaBanco(c);
        EXPECT_TRUE(r.completo());
        EXPECT_EQ(r.versaoInicial, ultima);
        // A database already at the last version leaves the status label empty.
        EXPECT_TRUE(modulo.status().rotulo.isEmpty())
            << "a database already up to date changed the status";
    }
    // and the run pumps the window not even once.
    EXPECT_EQ(ui.mensagensProcessadas, pumps);

    const EsquemaAusente ausente = ConfereEsquema(c);
    EXPECT_TRUE(ausente.completo()) << ausente.mensagem().toStdString();
    // Each line names a table and a trigger separated by one space; blank lines and lines starting
    // with # are skipped.
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/schema_required_triggers.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const QStringList p = linha.split(QLatin1Char(' '));
        ASSERT_EQ(p.size(), 2) << linha.toStdString();
        // The trigger must exist exactly once on that table.
        EXPECT_EQ(
            c.executa(QStringLiteral(
                          "select count(*) from pg_trigger g join pg_class r on r.oid = g.tgrelid"
                          " where r.relname = :t and g.tgname = :g"),
                      {{QStringLiteral("t"), p[0]}, {QStringLiteral("g"), p[1]}})
                .valor(0, 0)
                .toLongLong(),
            1)
            << "missing: " << linha.toStdString();
    }
}

// The gate a cycle passes before it touches a terminal, on schemas that
// differ from the current one.
class SchemaGateTest : public SchemaDatabaseTest {
protected:
    // The required columns of whole tables ("xmlvenda.") or single ones, in list order.
    static QStringList requeridasDe(const QStringList& itens) {
        // The result follows the order of colunasRequeridas, not of itens. For example, caixa.ip,
        // ncm. and venda.sincronizado give caixa.ip, then every ncm column, then
        // venda.sincronizado, wherever each falls in that list.
        QStringList r;
        for (const QString& coluna : colunasRequeridas())
            for (const QString& item : itens)
                if (item.endsWith(QLatin1Char('.')) ? coluna.startsWith(item) : coluna == item)
                    r << coluna;
        return r;
    }
};

TEST_F(SchemaGateTest, NamesTheFirstColumnsTheCyclesWouldMiss) {
    const struct {
        const char* descricao;
        const char* preparo;
        QStringList ausentes;
    } casos[] = {
        {"current schema", "", {}},
        {"older schema without a column",
         "alter table caixa drop column versao_rt_cst",
         {"caixa.versao_rt_cst"}},
        {"table missing", "drop table xmlvenda cascade", {"xmlvenda."}},
        {"table outside the search path",
         "create schema antigo; alter table venda set schema antigo",
         {"venda."}},
        {"view in place of a table",
         "alter table setor rename to setor_velho; create view setor as select * from setor_velho",
         {"setor."}},
        {"several at once",
         "alter table caixa drop column ip; drop table ncm cascade; alter table venda drop column "
         "sincronizado",
         {"caixa.ip", "ncm.", "venda.sincronizado"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        // Each case connects to the database that bancoExtra returns for the qvgate name.
        db::Connection c;
        c.defineParametros(
            parametrosServidor(bancoExtra(QStringLiteral("qvgate"), Conteudo::Esquema)));
        // An empty preparo checks the current schema unchanged.
        if (*caso.preparo) c.executaSimples(QString::fromUtf8(caso.preparo));
        const QStringList esperadas = requeridasDe(caso.ausentes);
        // The limit of 3 caps the listed columns, while total still counts every missing one.
        const EsquemaAusente a = ConfereEsquema(c, 3);
        EXPECT_EQ(a.total, esperadas.size());
        EXPECT_EQ(a.primeiras, esperadas.mid(0, 3));
        // The gate passes exactly when no required column is missing.
        EXPECT_EQ(a.completo(), esperadas.isEmpty());
    }
}

} // namespace
} // namespace qv::test

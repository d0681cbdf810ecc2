#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "schema/TDMAtualizacao.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// A small catalogue whose scripts leave a trace of every run, and a history
// of every version stored.
class SchemaUpdateTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conexao().executaSimples(QStringLiteral(
            "create table configuracao (codconfiguracao serial primary key, versaobanco varchar(20));"
            "create table execucoes (id serial, n int);"
            "create table historico (id serial, versao text);"
            "create function f_hist() returns trigger as $$ begin"
            "  insert into historico (versao) values (new.versaobanco); return new; end $$ language plpgsql;"
            "create trigger tg_hist after insert or update on configuracao for each row execute procedure f_hist();"));
    }

    // Script i records its own run; some carry the cases below.
    void escreveCatalogo(const QStringList& extras = {}) {
        for (int i = 0; i < 6; ++i) {
            QString texto = QStringLiteral("insert into execucoes (n) values (%1);\n").arg(i);
            if (i < extras.size()) texto += extras[i];
            if (i == 3) texto.clear(); // an empty script
            QFile f(pasta_.filePath(QStringLiteral("%1_s.sql").arg(i, 4, 10, QLatin1Char('0'))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto.toUtf8());
        }
    }

    void roda() {
        const TAtualizacaoBanco catalogo(pasta_.path());
        TDMAtualizacao modulo(ui_, catalogo);
        modulo.AtualizaBanco(conexao());
    }
    QString consulta(const QString& sql) {
        const db::Result r = conexao().executa(sql);
        QStringList v;
        for (int i = 0; i < r.linhas(); ++i) v << r.texto(i, 0);
        return v.join(QLatin1Char(','));
    }
    QString versao() { return consulta(QStringLiteral("select coalesce(versaobanco, 'null') from configuracao")); }
    QString execucoes() { return consulta(QStringLiteral("select n from execucoes order by id")); }
    QString historico() { return consulta(QStringLiteral("select versao from historico order by id")); }

    QTemporaryDir pasta_;
    RecordingUserInterface ui_;
};

TEST_F(SchemaUpdateTest, RunsWhatTheStoredVersionLacks) {
    const struct {
        const char* armazenada; // nullptr: SQL NULL
        const char* execucoes;
        const char* historico;
    } casos[] = {
        {"", "0,1,2,4,5", "0,1,2,3,4,5"},
        {nullptr, "0,1,2,4,5", "0,1,2,3,4,5"},
        {"2", "4,5", "3,4,5"},
        {"5", "", ""},
        {"9999", "", ""},
    };
    escreveCatalogo();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.armazenada ? caso.armazenada : "NULL");
        conexao().executaSimples(QStringLiteral("truncate configuracao, execucoes, historico"));
        conexao().executa(QStringLiteral("insert into configuracao (versaobanco) values (:v)"),
                          {{QStringLiteral("v"), caso.armazenada ? QVariant(QString::fromLatin1(caso.armazenada)) : QVariant()}});
        conexao().executaSimples(QStringLiteral("truncate historico"));
        const int pumps = ui_.mensagensProcessadas;
        roda();
        EXPECT_EQ(execucoes(), QString::fromLatin1(caso.execucoes));
        EXPECT_EQ(historico(), QString::fromLatin1(caso.historico));
        EXPECT_EQ(ui_.mensagensProcessadas - pumps, QString::fromLatin1(caso.historico).count(QLatin1Char(',')) +
                                                        (*caso.historico ? 1 : 0));
    }
    EXPECT_EQ(versao(), QStringLiteral("9999"));
}

TEST_F(SchemaUpdateTest, FailingStatementsAreSkippedAndTheVersionStillAdvances) {
    escreveCatalogo({QString(), QStringLiteral("select * from nao_existe;\ninsert into execucoes (n) values (10);"),
                     QStringLiteral("alter table execucoes add column n int;\nalter table nao_existe add x int;")});
    roda();
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,10,2,4,5"));
    EXPECT_EQ(versao(), QStringLiteral("5"));
}

TEST_F(SchemaUpdateTest, ConfiguracaoWithoutRowGetsOneOnTheFirstStore) {
    escreveCatalogo();
    roda();
    EXPECT_EQ(versao(), QStringLiteral("5"));
    EXPECT_EQ(historico(), QStringLiteral("0,1,2,3,4,5"));
}

TEST_F(SchemaUpdateTest, UnreadableVersionRaisesBeforeAnyScript) {
    escreveCatalogo();
    conexao().executa(QStringLiteral("insert into configuracao (versaobanco) values ('abc')"));
    EXPECT_THROW(roda(), ErroAtualizacao);
    conexao().executaSimples(QStringLiteral("alter table configuracao drop column versaobanco"));
    EXPECT_THROW(roda(), ErroAtualizacao);
    EXPECT_EQ(execucoes(), QString());

    db::Connection semBanco;
    auto p = parametros();
    p.banco = QStringLiteral("banco_inexistente");
    semBanco.defineParametros(p);
    const TAtualizacaoBanco catalogo(pasta_.path());
    TDMAtualizacao modulo(ui_, catalogo);
    EXPECT_THROW(modulo.AtualizaBanco(semBanco), db::ConnectionError);
}

// The server drops the run's connection in the middle of script 2: the run
// stops there, and the next one runs script 2 again whole and goes on.
TEST_F(SchemaUpdateTest, InterruptedRunResumesAtTheScriptItDidNotFinish) {
    escreveCatalogo({QString(), QString(),
                     QStringLiteral("select pg_terminate_backend(pg_backend_pid()) from execucoes where n = 2 "
                                    "having count(*) = 1;\ninsert into execucoes (n) values (20);")});
    roda();
    EXPECT_EQ(versao(), QStringLiteral("1"));
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2"));
    roda();
    EXPECT_EQ(versao(), QStringLiteral("5"));
    EXPECT_EQ(execucoes(), QStringLiteral("0,1,2,2,20,4,5"));
}

// The real catalogue on a database with no tables at all, then again.
class SchemaUpdateFull : public DatabaseTest {};

TEST_F(SchemaUpdateFull, EmptyDatabaseReachesTheLastVersionWithEveryRequiredColumn) {
    db::Connection& c = conexao();
    RecordingUserInterface ui;
    const TAtualizacaoBanco catalogo;
    const int ultima = catalogo.ListaAtualizacoes().Count() - 1;
    {
        TDMAtualizacao modulo(ui, catalogo);
        modulo.AtualizaBanco(c);
        EXPECT_EQ(modulo.versaoInicial(), -1);
        EXPECT_EQ(modulo.status().rotulo,
                  QStringLiteral("Atualizando Banco de Dados Etapa : %1 De : %1").arg(ultima));
        EXPECT_FALSE(modulo.status().visivel);
    }
    EXPECT_EQ(c.executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0), QString::number(ultima));

    const int pumps = ui.mensagensProcessadas;
    {
        TDMAtualizacao modulo(ui, catalogo);
        modulo.AtualizaBanco(c);
        EXPECT_EQ(modulo.versaoInicial(), ultima);
        EXPECT_TRUE(modulo.status().rotulo.isEmpty()) << "a database already up to date changed the status";
    }
    EXPECT_EQ(ui.mensagensProcessadas, pumps);

    for (const char* lista : {"schema_required_columns.txt", "schema_required_triggers.txt"}) {
        QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(lista));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const bool colunas = QString::fromLatin1(lista).contains(QStringLiteral("columns"));
        while (!f.atEnd()) {
            const QString linha = QString::fromUtf8(f.readLine()).trimmed();
            if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
            const QStringList p = colunas ? linha.split(QLatin1Char('.')) : linha.split(QLatin1Char(' '));
            ASSERT_EQ(p.size(), 2) << linha.toStdString();
            const QString sql = colunas
                ? QStringLiteral("select count(*) from information_schema.columns where table_schema = 'public'"
                                 " and table_name = :t and column_name = :c")
                : QStringLiteral("select count(*) from pg_trigger g join pg_class r on r.oid = g.tgrelid"
                                 " where r.relname = :t and g.tgname = :c");
            EXPECT_EQ(c.executa(sql, {{QStringLiteral("t"), p[0]}, {QStringLiteral("c"), p[1]}}).valor(0, 0).toLongLong(), 1)
                << "missing: " << linha.toStdString();
        }
    }
}

} // namespace
} // namespace qv::test

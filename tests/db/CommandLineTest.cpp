/*
 * Runs the command line with --atualizar-bancos against a temporary folder that holds an ini file
 * built from the test server's parameters. The run updates the central database and each terminal
 * database listed in caixa, writes its log into that folder, and reports through its exit code, 0
 * or 1. Each test writes the ini, runs, then checks the exit code, the versaobanco stored in
 * configuracao, and the log text.
 */
#include "support/TestDatabase.h"

#include "app/LinhaDeComando.h"
#include "schema/TAtualizacaoBanco.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {
namespace {

class CommandLineTest : public DatabaseTest {
protected:
    // Replaces arquivo.ini with the given host and database and the test password, used for both
    // password sections. A failed open ends only this helper, as a fatal failure.
    void escreveIni(const QString& host, const QString& banco) {
        const auto p = parametros();
        QFile f(pasta_.filePath(QStringLiteral("arquivo.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nsenha=%3\n[pdv]\nsenha=%3\n["
                               "conexao]\ntempolimite=3\n")
                    .arg(host, banco, p.senha)
                    .toUtf8());
    }
    // --pasta points the run at the temporary folder, where it reads the ini and writes its log.
    int roda() {
        return executaLinhaDeComando({QStringLiteral("QuorvanteRevezezidiDAR"),
                                      QStringLiteral("--atualizar-bancos"),
                                      QStringLiteral("--pasta"), pasta_.path()});
    }
    // Opens its own connection to the named database on the test server to read the stored
    // version.
    QString versao(const QString& banco) {
        db::Connection c;
        c.defineParametros(parametrosServidor(banco));
        return c.executa(QStringLiteral("select versaobanco from configuracao")).texto(0, 0);
    }
    // Empty when the run wrote no log.
    QString log() {
        QFile f(pasta_.filePath(QStringLiteral("QuorvanteRevezezidiDAR.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir pasta_;
};

TEST_F(CommandLineTest, UpdatesCentralAndTerminalDatabasesAndReportsByExitCode) {
    // The last version is the update count minus one, e.g. 10 updates give "9".
    const QString ultima = QString::number(TAtualizacaoBanco().ListaAtualizacoes().Count() - 1);
    escreveIni(QStringLiteral("127.0.0.1"), banco());
    // --atualizar-bancos selects the command line; --pasta alone does not.
    EXPECT_TRUE(ehLinhaDeComando({QStringLiteral("x"), QStringLiteral("--atualizar-bancos")}));
    EXPECT_FALSE(
        ehLinhaDeComando({QStringLiteral("x"), QStringLiteral("--pasta"), QStringLiteral("y")}));

    // A new, empty central database.
    EXPECT_EQ(roda(), 0);
    EXPECT_EQ(versao(banco()), ultima);

    // Now with two terminals, one of them new and empty, one unreachable.
    const QString t1 = bancoExtra(QStringLiteral("pdv1"));
    // Two terminals. The first points at a new empty database; the second has an address that does
    // not answer, which must be logged without failing the run.
    conexao().executaSimples(
        QStringLiteral(
            "insert into modeloserie (codmodeloserie, modelo) values (1, '65');"
            "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb) "
            "values"
            " (1, '1', '127.0.0.2', true, 1, '%1'), (2, '2', '127.0.0.9', true, 1, 'pdv02')")
            .arg(t1));
    EXPECT_EQ(roda(), 0);
    EXPECT_EQ(versao(t1), ultima);
    EXPECT_TRUE(log().contains(QStringLiteral("ConectaBancoPDV IP: 127.0.0.9 NOMEDB: pdv02 ")));

    // A terminal whose version cannot be read stops the run.
    db::Connection term;
    term.defineParametros(parametrosServidor(t1));
    // A non-numeric version on a terminal makes the run exit with 1 and log the reason.
    term.executa(QStringLiteral("update configuracao set versaobanco = 'abc'"));
    EXPECT_EQ(roda(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("não é um número")));
}

// A schema run that cannot store a version stops there; the database is left
// one short of the last version and the whole run must not report success.
class CommandLineRunStopsTest : public CommandLineTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(CommandLineRunStopsTest, RunThatStopsBeforeTheLastVersionExitsWithOne) {
    const int ultima = TAtualizacaoBanco().ListaAtualizacoes().Count() - 1;
    escreveIni(QStringLiteral("127.0.0.1"), banco());
    // The first run builds the central database; the second, after the terminal is listed, builds
    // the terminal's.
    ASSERT_EQ(roda(), 0);
    const QString terminal = bancoExtra(QStringLiteral("pdv1"));
    conexao().executaSimples(
        QStringLiteral("insert into modeloserie (codmodeloserie, modelo) values (1, '65');"
                       "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, "
                       "nomedb) values"
                       " (1, '1', '127.0.0.1', true, 1, '%1')")
            .arg(terminal));
    ASSERT_EQ(roda(), 0);

    const QString alvo = GetParam() ? terminal : banco();
    db::Connection c;
    c.defineParametros(parametrosServidor(alvo));
    // The target is set one version short, and a trigger rejects any update of configuracao, so
    // the run cannot store the next version.
    c.executaSimples(
        QStringLiteral("update configuracao set versaobanco = '%1';"
                       "create function recusa_versao() returns trigger language plpgsql as"
                       " $$ begin raise exception 'versão recusada'; end $$;"
                       "create trigger recusa_versao before update on configuracao"
                       " for each row execute function recusa_versao();")
            .arg(ultima - 1));
    c.desconecta();

    // The run must exit with 1, leave the version as it was, and log which database stopped at
    // which version.
    EXPECT_EQ(roda(), 1);
    EXPECT_EQ(versao(alvo), QString::number(ultima - 1));
    EXPECT_TRUE(log().contains(QStringLiteral("/%1 parou na versão %2; a última é %3")
                                   .arg(alvo)
                                   .arg(ultima - 1)
                                   .arg(ultima)))
        << log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Banco, CommandLineRunStopsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                             return caso.param ? "Terminal" : "Central";
                         });

TEST_F(CommandLineTest, UnreachableCentralExitsWithOneAndLogsBothMessages) {
    // A host that does not answer makes the central connection fail.
    escreveIni(QStringLiteral("127.0.0.9"), banco());
    EXPECT_EQ(roda(), 1);
    const QString texto = log();
    EXPECT_TRUE(texto.contains(QStringLiteral("AtualizarBancos ")));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("Não foi possível estabelecer conexão com o Banco de dados!")));
    // The password from the ini must never be written to the log.
    EXPECT_FALSE(texto.contains(parametros().senha));
}

} // namespace
} // namespace qv::test

/*
 * Checks that a db::Connection recovers from a database server restart that happens between two of
 * its statements. The restart goes through the fixture's reiniciaServidor(), and the results are
 * checked either through a separate connection or through the connection's error handler.
 */
#include "support/TestDatabase.h"

#include "db/DbError.h"

namespace qv::test {
namespace {

class ReconnectTest : public DatabaseTest {};

// A server restart between two statements: the next statement reconnects and
// is executed exactly once.
TEST_F(ReconnectTest, NextStatementAfterServerRestartReconnectsAndRunsOnce) {
    conexao().executa(QStringLiteral("create table t (n int)"));
    // Each mode inserts a 1 before the restart and a 2 after it, so two rows with n = 2 mean each
    // post-restart insert ran exactly once.
    for (bool desconectado : {true, false}) {
        SCOPED_TRACE(desconectado ? "disconnected mode" : "kept open");
        db::Connection c(QStringLiteral("central"));
        c.defineParametros(parametros());
        c.defineModoDesconectado(desconectado);
        c.executa(QStringLiteral("insert into t values (1)"));
        // When the server cannot be restarted the test is skipped, but under CI that counts as a
        // failure.
        if (!reiniciaServidor()) {
            if (qgetenv("CI") == "true") FAIL() << "the test cluster script is not available";
            GTEST_SKIP() << "server not owned by this run";
        }
        c.executa(QStringLiteral("insert into t values (2)"));
    }
    // A fresh connection counts the rows, so the count does not depend on the state of the
    // connection under test.
    db::Connection verifica(QStringLiteral("verifica"));
    verifica.defineParametros(parametros());
    EXPECT_EQ(verifica.executa(QStringLiteral("select count(*) from t where n = 2"))
                  .valor(0, 0)
                  .toLongLong(),
              2);
}

TEST_F(ReconnectTest, StatementsRunAgainWhenServerComesBackAfterAFailedOne) {
    db::Connection c(QStringLiteral("central"));
    c.defineParametros(parametros());
    c.executa(QStringLiteral("select 1"));
    if (!reiniciaServidor()) {
        if (qgetenv("CI") == "true") FAIL() << "the test cluster script is not available";
        GTEST_SKIP() << "server not owned by this run";
    }
    int erros = 0;
    // Any error reported during the reconnect would be counted here; the statement must succeed
    // silently.
    c.defineTratadorErro([&](const db::DbError&) { ++erros; });
    EXPECT_EQ(c.executa(QStringLiteral("select 41 + 1")).valor(0, 0).toLongLong(), 42);
    EXPECT_EQ(erros, 0);
}

} // namespace
} // namespace qv::test

#include "support/TestDatabase.h"

#include "DerrubaSessao.h"

#include "db/DbError.h"
#include "db/Transacao.h"

namespace qv::test {
namespace {

class TransacaoTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conexao().executa(QStringLiteral("create table t (n int primary key)"));
    }
    // Read on a connection of its own, so it sees only what was committed.
    QString gravados() {
        db::Connection outra(QStringLiteral("verifica"));
        outra.defineParametros(parametros());
        return outra
            .executa(
                QStringLiteral("select coalesce(string_agg(n::text, ',' order by n), '') from t"))
            .texto(0, 0);
    }
    void insere(db::Connection& c, int n) {
        c.executa(QStringLiteral("insert into t values (:n)"), {{QStringLiteral("n"), n}});
    }
};

TEST_F(TransacaoTest, CommitsOnlyWhenConfirmedAndRollsBackOtherwise) {
    auto& c = conexao();
    {
        db::Transacao tx(c);
        insere(c, 1);
        EXPECT_TRUE(c.emTransacao());
        tx.confirma();
    }
    EXPECT_FALSE(c.emTransacao());
    try {
        db::Transacao tx(c);
        insere(c, 2);
        insere(c, 1); // duplicate key: leaves by exception
        tx.confirma();
        FAIL() << "duplicate key accepted";
    } catch (const db::SqlError& e) {
        EXPECT_TRUE(e.violacaoUnica());
    }
    {
        db::Transacao tx(c);
        insere(c, 3); // leaves the scope unconfirmed
    }
    EXPECT_EQ(gravados(), QStringLiteral("1"));
    EXPECT_FALSE(c.emTransacao());
    insere(c, 4); // autocommit again
    EXPECT_EQ(gravados(), QStringLiteral("1,4"));
}

// The server answers COMMIT of a failed transaction with a ROLLBACK and no
// error; the guard must not report that as success.
TEST_F(TransacaoTest, ConfirmingAfterAFailedStatementRaisesAndKeepsNothing) {
    auto& c = conexao();
    insere(c, 1);
    db::Transacao tx(c);
    insere(c, 2);
    EXPECT_THROW(insere(c, 1), db::SqlError);
    EXPECT_THROW(tx.confirma(), db::SqlError);
    EXPECT_EQ(gravados(), QStringLiteral("1"));
    EXPECT_FALSE(c.emTransacao());
}

TEST_F(TransacaoTest, ASecondTransactionOnTheSameConnectionIsAUsageError) {
    db::Transacao tx(conexao());
    EXPECT_THROW(db::Transacao{conexao()}, db::UsageError);
    EXPECT_TRUE(conexao().emTransacao());
}

// A drop while idle: outside a transaction the next statement reconnects and
// runs once; inside one, it and every later statement raise ConnectionError
// until the transaction is given up, and nothing of it reaches the table.
TEST_F(TransacaoTest, DroppedSessionReconnectsOnlyOutsideATransaction) {
    for (const bool emTransacao : {false, true}) {
        SCOPED_TRACE(emTransacao ? "inside a transaction" : "outside");
        conexao().executa(QStringLiteral("delete from t"));
        db::Connection c(QStringLiteral("central"));
        c.defineParametros(parametros());
        int errosDeConexao = 0;
        c.defineTratadorErro([&](const db::DbError& e) {
            if (dynamic_cast<const db::ConnectionError*>(&e)) ++errosDeConexao;
        });
        std::optional<db::Transacao> tx;
        if (emTransacao) tx.emplace(c);
        insere(c, 1);
        derrubaSessao(c);
        if (HasFatalFailure()) return;
        if (!emTransacao) {
            insere(c, 2);
            EXPECT_EQ(gravados(), QStringLiteral("1,2"));
            EXPECT_EQ(errosDeConexao, 0);
            continue;
        }
        EXPECT_THROW(insere(c, 2), db::ConnectionError);
        EXPECT_THROW(insere(c, 3), db::ConnectionError) << "reconnected inside the transaction";
        EXPECT_THROW(tx->confirma(), db::ConnectionError);
        EXPECT_EQ(errosDeConexao, 3);
        tx.reset(); // gives the transaction up
        EXPECT_EQ(gravados(), QString());
        EXPECT_FALSE(c.emTransacao());
        insere(c, 4);
        EXPECT_EQ(gravados(), QStringLiteral("4"));
    }
}

} // namespace
} // namespace qv::test

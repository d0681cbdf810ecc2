/*
 * Tests for db::ScriptRunner, which splits one SQL text into statements and sends each one over
 * the test connection. The statements must survive dollar-quoted bodies, quoted strings and
 * comments that hold semicolons. On a failure, a handler set with defineTratadorErro chooses
 * between Continuar and Parar, and without a handler the error is thrown. Empty and comment-only
 * scripts are covered too.
 */
#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "db/ScriptRunner.h"

namespace qv::test {
namespace {

class ScriptRunnerTest : public DatabaseTest {};

// Every trap sits in one script: semicolons inside a $BODY$ function, inside doubled '' quotes,
// inside an E'' string with \', inside line and block comments, inside a $do$ block whose literal
// is '$$;', and inside $q$. There is also a quoted table name, a final statement with no trailing
// semicolon, and one duplicate-key insert that must fail alone.
const char* const kScript = R"SQL(
-- Migration: a function whose body holds semicolons, quotes and comments
create table itens (n int primary key, nota text);
CREATE OR REPLACE FUNCTION soma_nota() RETURNS trigger AS $BODY$
BEGIN
  -- a comment; with a semicolon
  NEW.nota := coalesce(NEW.nota, '') || 'x;y''z'; /* block; comment */
  RETURN NEW;
END;
$BODY$ LANGUAGE plpgsql;
create trigger tg_itens before insert on itens for each row execute procedure soma_nota();
insert into itens values (1, E'a\';b');
insert into itens values (1, 'duplicate');  -- fails
DO $do$ BEGIN IF NOT EXISTS (select 1 from itens where n = 2) THEN insert into itens values (2, '$$;'); END IF; END $do$;
insert into "itens" values (3, $q$;$q$)
)SQL";

TEST_F(ScriptRunnerTest, ContinueOnErrorRunsEveryOtherStatementOnce) {
    db::ScriptRunner runner(conexao());
    QStringList falhas;
    // The handler records the SQLSTATE plus the statement's first 40 characters, then returns
    // Continuar so the statements after the failure still run.
    runner.defineTratadorErro([&](const db::DbError& e, const QString& comando) {
        falhas << e.sqlState() + QLatin1Char(' ') + comando.left(40);
        return db::ScriptRunner::Acao::Continuar;
    });
    // The call returns 1 while the handler sees exactly one failure.
    EXPECT_EQ(runner.executa(QString::fromUtf8(kScript)), 1);
    ASSERT_EQ(falhas.size(), 1) << falhas.join(QLatin1Char('\n')).toStdString();
    // 23505 is PostgreSQL's unique-violation code. The failing text starting at the duplicate
    // insert shows the split boundary landed right after the previous statement.
    EXPECT_TRUE(falhas[0].startsWith(QStringLiteral("23505 insert into itens values (1, 'dup")));
    const db::Result r = conexao().executa(QStringLiteral("select n, nota from itens order by n"));
    // Three rows prove each insert ran once. The trigger appends x;y'z to every nota: E'a\';b'
    // becomes a';b then a';bx;y'z, the DO block's '$$;' becomes $$;x;y'z, and $q$;$q$ becomes
    // ;x;y'z.
    ASSERT_EQ(r.linhas(), 3);
    EXPECT_EQ(r.texto(0, 1), QStringLiteral("a';bx;y'z"));
    EXPECT_EQ(r.texto(1, 1), QStringLiteral("$$;x;y'z"));
    EXPECT_EQ(r.texto(2, 1), QStringLiteral(";x;y'z"));
}

TEST_F(ScriptRunnerTest, WithoutHandlerOrWhenToldToStopTheErrorRaises) {
    // Both paths must throw, with no handler at all and with a handler that returns Parar.
    for (bool comTratador : {false, true}) {
        SCOPED_TRACE(comTratador);
        // Dropping the table first lets the second pass's create table succeed.
        conexao().executa(QStringLiteral("drop table if exists a"));
        db::ScriptRunner runner(conexao());
        if (comTratador)
            runner.defineTratadorErro(
                [](const db::DbError&, const QString&) { return db::ScriptRunner::Acao::Parar; });
        // Table b does not exist, so the select fails before the insert is reached.
        EXPECT_THROW(runner.executa(QStringLiteral(
                         "create table a (x int); select * from b; insert into a values (1);")),
                     db::SqlError);
        // Table a exists but is empty: the create ran and nothing after the error did.
        EXPECT_EQ(
            conexao().executa(QStringLiteral("select count(*) from a")).valor(0, 0).toLongLong(),
            0);
    }
}

TEST_F(ScriptRunnerTest, EmptyAndCommentOnlyScriptsSendNothing) {
    db::ScriptRunner runner(conexao());
    EXPECT_EQ(runner.executa(QString()), 0);
    // Only comments and bare semicolons, so nothing is sent and the count stays 0.
    EXPECT_EQ(runner.executa(QStringLiteral("-- nothing here\n/* nor; here */\n;;\n")), 0);
}

} // namespace
} // namespace qv::test

/*
 * Exercises TransacaoEmLote on a two-row stock table whose check constraint refuses a negative
 * quantity, so debiting more than a row holds is how a batch is made to fail. Statements are
 * queued with adiciona, sent ahead with envia (which hands back one result per queued statement)
 * and committed with confirma. The tests check that a refusal at either step undoes everything,
 * that a transaction dropped without confirma is rolled back, and that one cannot be opened inside
 * an already open transaction.
 */
#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "import/TransacaoEmLote.h"

namespace qv::test {
namespace {

class TransacaoEmLoteTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skipped or failed base setup leaves no usable connection to create the table on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both rows start at 10, so a debit of 11 breaks the check and the statement is refused.
        conexao().executaSimples(QStringLiteral(
            "create table estoque (cod int primary key, qtd numeric check (qtd >= 0));"
            "insert into estoque values (1, 10), (2, 10);"));
    }
    QString quantidades() {
        return conexao()
            .executa(QStringLiteral("select string_agg(qtd::text, ',' order by cod) from estoque"))
            .texto(0, 0);
    }
    void debita(TransacaoEmLote& t, int cod, int qtd) {
        t.adiciona(QStringLiteral("update estoque set qtd = qtd - :q where cod = :c"),
                   {{QStringLiteral("q"), qtd}, {QStringLiteral("c"), cod}});
    }
};

// A refusal in any batch undoes every batch of the transaction, is raised,
// and leaves the connection outside a transaction and usable.
TEST_F(TransacaoEmLoteTest, RefusalInAnyBatchUndoesTheWholeTransaction) {
    struct Caso {
        const char* nome;
        bool recusaNoPrimeiro; // the refused debit goes in the batch sent before the commit
    };
    // In the first case the bad debit goes out with envia. In the second, envia succeeds with the
    // one good debit, and the bad one fails at confirma.
    for (const Caso caso : {Caso{"first batch", true}, Caso{"commit batch", false}}) {
        SCOPED_TRACE(caso.nome);
        {
            TransacaoEmLote t(conexao());
            debita(t, 1, 3);
            if (caso.recusaNoPrimeiro) debita(t, 2, 11);
            if (caso.recusaNoPrimeiro) {
                EXPECT_THROW(t.envia(), db::SqlError);
            } else {
                EXPECT_EQ(t.envia().size(), 1u);
                debita(t, 2, 11);
                EXPECT_THROW(t.confirma(), db::SqlError);
            }
        }
        // Leaving the block must end the transaction in both cases, or the next case would run
        // inside it.
        EXPECT_FALSE(conexao().emTransacao());
        EXPECT_EQ(quantidades(), QStringLiteral("10,10"));
    }
    // Results come back in the caller's positions, the begin not counted.
    TransacaoEmLote t(conexao());
    debita(t, 1, 3);
    // The read is queued second, after the debit at position 0, so it gets position 1. It sees 10
    // - 3 = 7 from inside the still-open transaction.
    const int leitura = t.adiciona(QStringLiteral("select qtd from estoque where cod = 1"));
    EXPECT_EQ(leitura, 1);
    EXPECT_EQ(t.envia().at(size_t(leitura)).texto(0, 0), QStringLiteral("7"));
    debita(t, 2, 4);
    t.confirma();
    // Row 1 is 10 - 3 = 7 and row 2 is 10 - 4 = 6, both kept by confirma.
    EXPECT_EQ(quantidades(), QStringLiteral("7,6"));
}

TEST_F(TransacaoEmLoteTest, UnconfirmedTransactionIsUndoneAndANestedOneRefused) {
    {
        TransacaoEmLote t(conexao());
        debita(t, 1, 1);
        t.envia();
        EXPECT_TRUE(conexao().emTransacao());
    }
    // The debit that went out with envia is undone once the object leaves scope unconfirmed.
    EXPECT_FALSE(conexao().emTransacao());
    EXPECT_EQ(quantidades(), QStringLiteral("10,10"));

    conexao().abreTransacao();
    // A transaction opened by hand makes the constructor throw, and it is then rolled back by
    // hand.
    EXPECT_THROW(TransacaoEmLote{conexao()}, db::UsageError);
    conexao().desfazTransacao();
}

} // namespace
} // namespace qv::test

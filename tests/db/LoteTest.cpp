#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "db/Lote.h"
#include "db/LoteAdiantado.h"
#include "db/Transacao.h"

#include <memory>

namespace qv::test {
namespace {

using Sincronia = db::Lote::Sincronia;

class LoteTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conexao().executa(QStringLiteral("create table t (n int primary key, texto text)"));
    }
    long long conta() {
        return conexao().executa(QStringLiteral("select count(*) from t")).valor(0, 0).toLongLong();
    }
    const QString insercao = QStringLiteral("insert into t values (:n, :texto)");
};

// Both ways of cutting a batch give every statement its own outcome outside a
// transaction; a refusal is reported once, by the statement that made it.
class LoteSincroniaTest : public LoteTest, public ::testing::WithParamInterface<Sincronia> {};

TEST_P(LoteSincroniaTest, EachStatementAnswersOnItsOwnAndARefusalStopsNoOther) {
    auto& c = conexao();
    c.executa(QStringLiteral("insert into t values (2, 'antes')"));
    QStringList erros;
    c.defineTratadorErro([&](const db::DbError& e) { erros << e.sqlState(); });
    db::Lote lote(c, GetParam());
    for (int n = 1; n <= 3; ++n)
        lote.adiciona(insercao, {{QStringLiteral("n"), n},
                                 {QStringLiteral("texto"), QStringLiteral("Ação %1").arg(n)}});
    lote.adiciona(QStringLiteral("select texto from t where n = :n"), {{QStringLiteral("n"), 3}});
    lote.adiciona(QStringLiteral("select 1 / :zero"), {{QStringLiteral("zero"), 0}});
    lote.adiciona(QStringLiteral("update t set texto = 'depois' where n = 2"));
    const std::vector<db::ResultadoLote> r = lote.envia();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_TRUE(r[0].ok());
    ASSERT_FALSE(r[1].ok());
    EXPECT_TRUE(r[1].erro->violacaoUnica());
    EXPECT_TRUE(r[2].ok());
    ASSERT_TRUE(r[3].ok());
    EXPECT_EQ(r[3].resultado.valor(0, 0).toString(), QStringLiteral("Ação 3"));
    ASSERT_FALSE(r[4].ok());
    EXPECT_EQ(r[4].erro->sqlState(), QStringLiteral("22012"));
    ASSERT_TRUE(r[5].ok());
    EXPECT_EQ(r[5].resultado.afetadas(), 1);
    EXPECT_EQ(erros, (QStringList{QStringLiteral("23505"), QStringLiteral("22012")}));
    EXPECT_EQ(lote.tamanho(), 0);
    EXPECT_EQ(
        c.executa(QStringLiteral("select string_agg(n || '=' || texto, ',' order by n) from t"))
            .texto(0, 0),
        QStringLiteral("1=Ação 1,2=depois,3=Ação 3"));
}

// A batch sent without waiting is read back by the work the connection owes
// before its next use, refusals and all, and the next statement then runs
// on a connection out of pipeline mode and sees what the batch did.
TEST_P(LoteSincroniaTest, ABatchSentWithoutWaitingIsReadBackBeforeTheNextStatement) {
    auto& c = conexao();
    QStringList erros;
    c.defineTratadorErro([&](const db::DbError& e) { erros << e.sqlState(); });
    db::Lote lote(c, GetParam());
    for (int n : {1, 2, 1})
        lote.adiciona(insercao, {{QStringLiteral("n"), n}, {QStringLiteral("texto"), QString()}});
    lote.enviaSemEsperar();
    EXPECT_TRUE(lote.pendente());
    std::vector<db::ResultadoLote> r;
    c.defineAntesDoUso([&] { r = lote.recebe(); });
    EXPECT_EQ(conta(), 2);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].ok());
    EXPECT_TRUE(r[1].ok());
    ASSERT_FALSE(r[2].ok());
    EXPECT_TRUE(r[2].erro->violacaoUnica());
    EXPECT_EQ(erros, QStringList{QStringLiteral("23505")});
    EXPECT_FALSE(lote.pendente());
    EXPECT_FALSE(c.emTransacao());
}

// Whoever drops a batch unread (a failure on the way, a connection closed
// with the work still owed) leaves a connection that works: the batch's
// answers are read out, what it did stays done.
TEST_F(LoteTest, ABatchDroppedUnreadLeavesTheConnectionUsable) {
    auto& c = conexao();
    {
        db::Lote lote(c, Sincronia::Unica);
        lote.adiciona(insercao, {{QStringLiteral("n"), 1}, {QStringLiteral("texto"), QString()}});
        lote.enviaSemEsperar();
    }
    EXPECT_EQ(conta(), 1);
    auto lote = std::make_shared<db::Lote>(c, Sincronia::Unica);
    lote->adiciona(insercao, {{QStringLiteral("n"), 2}, {QStringLiteral("texto"), QString()}});
    lote->enviaSemEsperar();
    bool rodou = false;
    c.defineAntesDoUso([lote, &rodou] { rodou = true; });
    lote.reset();
    c.desconecta();
    EXPECT_EQ(conta(), 2);
    EXPECT_FALSE(rodou);

    // Kept by its sender past a reconnect, it only says its answers are gone.
    db::Lote sobrevivente(c, Sincronia::Unica);
    sobrevivente.adiciona(insercao,
                          {{QStringLiteral("n"), 3}, {QStringLiteral("texto"), QString()}});
    sobrevivente.enviaSemEsperar();
    c.conecta();
    EXPECT_THROW(sobrevivente.recebe(), db::ConnectionError);
    EXPECT_NO_THROW(conta());
}

// Reads sent ahead are read out by the next statement of anyone else and
// kept for whoever asked; once their asker is gone nothing is owed.
TEST_F(LoteTest, ReadsSentAheadAreKeptWhenAnotherStatementComesFirst) {
    auto& c = conexao();
    c.executa(QStringLiteral("insert into t values (1, 'um')"));
    const auto adiantado = db::LoteAdiantado::cria(c);
    adiantado->lote().adiciona(QStringLiteral("select texto from t where n = :n"),
                               {{QStringLiteral("n"), 1}});
    adiantado->envia();
    c.executa(QStringLiteral("update t set texto = 'depois' where n = 1"));
    const std::vector<db::ResultadoLote> r = adiantado->respostas();
    ASSERT_EQ(r.size(), 1u);
    ASSERT_TRUE(r[0].ok());
    EXPECT_EQ(r[0].resultado.texto(0, 0), QStringLiteral("um"));

    auto esquecido = db::LoteAdiantado::cria(c);
    esquecido->lote().adiciona(QStringLiteral("select 1"));
    esquecido->envia();
    esquecido.reset();
    EXPECT_EQ(conta(), 1);
}

// Thousands of statements go out before the first answer is read: the
// connection must keep reading while it writes, or both sides wait forever.
TEST_P(LoteSincroniaTest, ALargeBatchCostsOneWaitOnceItsStatementsArePrepared) {
    auto& c = conexao();
    const QString sql = insercao + QStringLiteral(" returning texto");
    c.executa(sql, {{QStringLiteral("n"), 0}, {QStringLiteral("texto"), QString()}});
    db::Lote lote(c, GetParam());
    // Long text both ways, so each side's socket buffer fills many times over.
    const QString longo(2000, QLatin1Char('x'));
    for (int n = 1; n <= 20000; ++n)
        lote.adiciona(sql, {{QStringLiteral("n"), n}, {QStringLiteral("texto"), longo}});
    const auto antes = c.contadores();
    const std::vector<db::ResultadoLote> r = lote.envia();
    EXPECT_EQ(c.contadores().idas - antes.idas, 1);
    EXPECT_EQ(c.contadores().comandos - antes.comandos, 20000);
    ASSERT_EQ(r.size(), 20000u);
    for (const auto& x : r) {
        ASSERT_TRUE(x.ok()) << x.erro->mensagem().toStdString();
        ASSERT_EQ(x.resultado.texto(0, 0).size(), longo.size());
    }
    EXPECT_EQ(conta(), 20001);
}

TEST_F(LoteTest, InsideATransactionTheBatchIsUndoneWithIt) {
    auto& c = conexao();
    {
        db::Transacao tx(c);
        db::Lote lote(c);
        for (int n = 1; n <= 3; ++n)
            lote.adiciona(insercao,
                          {{QStringLiteral("n"), n}, {QStringLiteral("texto"), QString()}});
        for (const auto& x : lote.envia())
            EXPECT_TRUE(x.ok());
        EXPECT_TRUE(c.emTransacao());
    }
    EXPECT_EQ(conta(), 0);
    EXPECT_TRUE(db::Lote(c).envia().empty());
}

INSTANTIATE_TEST_SUITE_P(Modos, LoteSincroniaTest,
                         ::testing::Values(Sincronia::PorComando, Sincronia::Unica),
                         [](const ::testing::TestParamInfo<Sincronia>& caso) {
                             return caso.param == Sincronia::Unica ? std::string("Unica")
                                                                   : std::string("PorComando");
                         });

// A batch that opens its own transaction stops at the first refusal, as the
// transaction would: the statements after it are refused with 25P02, the
// event hears of the first one only, and nothing is kept.
TEST_F(LoteTest, OneUnitBatchWithItsOwnTransactionStopsAtTheFirstRefusal) {
    auto& c = conexao();
    c.executa(QStringLiteral("insert into t values (2, 'antes')"));
    QStringList erros;
    c.defineTratadorErro([&](const db::DbError& e) { erros << e.sqlState(); });
    db::Lote lote(c, Sincronia::Unica);
    lote.adiciona(QStringLiteral("begin"));
    for (int n = 1; n <= 3; ++n)
        lote.adiciona(insercao, {{QStringLiteral("n"), n}, {QStringLiteral("texto"), QString()}});
    lote.adiciona(QStringLiteral("commit"));
    const std::vector<db::ResultadoLote> r = lote.envia();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].ok());
    EXPECT_TRUE(r[1].ok());
    ASSERT_FALSE(r[2].ok());
    EXPECT_TRUE(r[2].erro->violacaoUnica());
    for (int i : {3, 4}) {
        ASSERT_FALSE(r[size_t(i)].ok());
        EXPECT_EQ(r[size_t(i)].erro->sqlState(), QStringLiteral("25P02"));
    }
    EXPECT_EQ(erros, QStringList{QStringLiteral("23505")});
    EXPECT_TRUE(c.emTransacao());
    c.desfazTransacao();
    EXPECT_EQ(conta(), 1);
}

} // namespace
} // namespace qv::test

#include "support/TestDatabase.h"

#include "DerrubaSessao.h"

#include "db/DbError.h"
#include "db/RowEditor.h"
#include "db/RowSource.h"

namespace qv::test {
namespace {

class PreparadasTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conexao().executa(QStringLiteral("create table produto (codproduto serial primary key, "
                                         "referencia varchar(20), descricao text default 'X')"));
        conexao().executa(
            QStringLiteral("insert into produto (referencia, descricao) select lpad(g::text, 3, "
                           "'0'), 'P' || g from generate_series(1, 5) g"));
    }
    // The statements this session holds prepared whose text contains a piece.
    QStringList preparadas(db::Connection& c, const QString& trecho) {
        const db::Result r = c.executa(
            QStringLiteral(
                "select statement from pg_prepared_statements where strpos(statement, :t) > 0 "
                "and statement not like '%pg_prepared_statements%' order by statement"),
            {{QStringLiteral("t"), trecho}});
        QStringList textos;
        for (int i = 0; i < r.linhas(); ++i)
            textos << r.texto(i, 0);
        return textos;
    }
};

TEST_F(PreparadasTest, ARepeatedStatementIsPreparedOnceAndAgainAfterAReconnect) {
    auto& c = conexao();
    const QString sql = QStringLiteral("select descricao from produto where codproduto = :cod");
    for (int cod = 1; cod <= 3; ++cod)
        EXPECT_EQ(c.executa(sql, {{QStringLiteral("cod"), cod}}).texto(0, 0),
                  QStringLiteral("P%1").arg(cod));
    EXPECT_EQ(preparadas(c, QStringLiteral("where codproduto = $1")).size(), 1);

    derrubaSessao(c);
    if (HasFatalFailure()) return;
    // A statement named in the old session does not exist in the new one.
    EXPECT_EQ(c.executa(sql, {{QStringLiteral("cod"), 4}}).texto(0, 0), QStringLiteral("P4"));
    EXPECT_EQ(preparadas(c, QStringLiteral("where codproduto = $1")).size(), 1);
}

// A prepared "select *" is bound to the columns the table had; outside a
// transaction a change of shape is met by preparing again.
TEST_F(PreparadasTest, ATableChangedSincePreparingIsReadWithItsNewColumns) {
    auto& c = conexao();
    const QString sql = QStringLiteral("select * from produto where codproduto = :cod");
    EXPECT_EQ(c.executa(sql, {{QStringLiteral("cod"), 1}}).colunas(), 3);
    db::Connection outra;
    outra.defineParametros(parametros());
    outra.executa(
        QStringLiteral("alter table produto add column preco double precision default 2.5"));
    const db::Result r = c.executa(sql, {{QStringLiteral("cod"), 1}});
    EXPECT_EQ(r.colunas(), 4);
    EXPECT_EQ(r.valor(0, QStringLiteral("preco")).toDouble(), 2.5);
}

TEST_F(PreparadasTest, RowSourceKeyIsABoundParameterOfOneStatement) {
    auto& c = conexao();
    // The key column is text: a key written as digits into the SQL would
    // compare varchar with integer and fail.
    const db::RowSource fonte(c, QStringLiteral("select * from produto where referencia = ''"),
                              QStringLiteral("referencia"));
    for (const long long chave : {1LL, 2LL, 9LL}) {
        const db::Result r = fonte.abrePorChave(chave * 1000);
        EXPECT_EQ(r.linhas(), 0);
    }
    c.executa(QStringLiteral("update produto set referencia = codproduto::text"));
    for (const long long chave : {1LL, 2LL, 3LL}) {
        const db::Result r = fonte.abrePorChave(chave);
        ASSERT_EQ(r.linhas(), 1);
        EXPECT_EQ(r.valor(0, QStringLiteral("descricao")).toString(),
                  QStringLiteral("P%1").arg(chave));
    }
    const QStringList textos = preparadas(c, QStringLiteral("where referencia ="));
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("referencia = $1"))) << textos[0].toStdString();
}

// What the catalog says of a table is read once per session: a second editor
// of the same table asks nothing of the server before appending but its
// defaults; after a reconnect the table is read again.
TEST_F(PreparadasTest, RowEditorReadsTheCatalogOncePerSession) {
    auto& c = conexao();
    const auto idasDe = [&](auto&& passo) {
        const long long antes = c.contadores().idas;
        passo();
        return c.contadores().idas - antes;
    };
    {
        db::RowEditor ed(c, QStringLiteral("produto"));
        EXPECT_EQ(idasDe([&] { ed.insere(); }),
                  4); // catalog: prepare + run; defaults: prepare + run
    }
    db::RowEditor ed(c, QStringLiteral("produto"));
    EXPECT_EQ(idasDe([&] { ed.insere(); }), 1);
    ed.define(QStringLiteral("referencia"), QStringLiteral("A"));
    EXPECT_EQ(idasDe([&] { ed.aplica(); }), 2); // the insert: prepare + run
    ed.insere();
    ed.define(QStringLiteral("referencia"), QStringLiteral("B"));
    EXPECT_EQ(idasDe([&] { ed.aplica(); }), 1);

    derrubaSessao(c);
    if (HasFatalFailure()) return;
    db::RowEditor depois(c, QStringLiteral("produto"));
    EXPECT_EQ(idasDe([&] { depois.insere(); }), 4);
    depois.define(QStringLiteral("referencia"), QStringLiteral("C"));
    depois.aplica();
    EXPECT_EQ(
        c.executa(QStringLiteral("select count(*) from produto where referencia in ('A','B','C')"))
            .valor(0, 0)
            .toLongLong(),
        3);
}

} // namespace
} // namespace qv::test

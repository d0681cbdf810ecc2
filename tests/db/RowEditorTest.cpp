#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "db/RowEditor.h"

namespace qv::test {
namespace {

class RowEditorTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conexao().executa(QStringLiteral(
            "create table produto (codproduto serial primary key, descricao varchar(60) default 'SEM NOME',"
            " preco double precision default 0, ativo boolean default true, estoque double precision,"
            " criado timestamp default now())"));
    }
    db::Result linha(long long cod) {
        return conexao().executa(QStringLiteral("select * from produto where codproduto = :c"),
                                 {{QStringLiteral("c"), cod}});
    }
};

TEST_F(RowEditorTest, AppendedRowHasDefaultsAndItsSerialKeyBeforeApply) {
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    ed.insere();
    const long long chave = ed.valor(QStringLiteral("codproduto")).toLongLong();
    EXPECT_GT(chave, 0);
    EXPECT_EQ(ed.valor(QStringLiteral("descricao")).toString(), QStringLiteral("SEM NOME"));
    EXPECT_EQ(ed.valor(QStringLiteral("ativo")).toBool(), true);
    EXPECT_FALSE(ed.valor(QStringLiteral("estoque")).isValid());
    EXPECT_EQ(linha(chave).linhas(), 0) << "nothing is written before apply";

    ed.define(QStringLiteral("PRECO"), 9.9);
    ed.aplica();
    const db::Result r = linha(chave);
    ASSERT_EQ(r.linhas(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("preco")).toDouble(), 9.9);
    EXPECT_EQ(r.valor(0, QStringLiteral("descricao")).toString(), QStringLiteral("SEM NOME"));

    // A second append takes the next key at once.
    ed.insere();
    EXPECT_EQ(ed.valor(QStringLiteral("codproduto")).toLongLong(), chave + 1);
}

TEST_F(RowEditorTest, EditSendsOnlyTheAssignedColumns) {
    conexao().executa(QStringLiteral("insert into produto (descricao, preco, estoque) values ('A', 1, 10)"));
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    ed.edita(linha(1));
    // Meanwhile someone else posts stock on the same row.
    db::Connection outra;
    outra.defineParametros(parametros());
    outra.executa(QStringLiteral("update produto set estoque = 7 where codproduto = 1"));

    ed.define(QStringLiteral("preco"), 2.5);
    ed.limpa(QStringLiteral("descricao"));
    ed.aplica();
    const db::Result r = linha(1);
    EXPECT_EQ(r.valor(0, QStringLiteral("preco")).toDouble(), 2.5);
    EXPECT_TRUE(r.nulo(0, r.indiceColuna(QStringLiteral("descricao"))));
    EXPECT_EQ(r.valor(0, QStringLiteral("estoque")).toDouble(), 7.0) << "an unassigned column was overwritten";
}

TEST_F(RowEditorTest, KeyChangeUpdatesTheRowFoundByItsOriginalKey) {
    conexao().executa(QStringLiteral("insert into produto (codproduto, descricao) values (5, 'X')"));
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    ed.edita(linha(5));
    ed.define(QStringLiteral("codproduto"), 50);
    ed.aplica();
    EXPECT_EQ(linha(5).linhas(), 0);
    EXPECT_EQ(linha(50).linhas(), 1);
    ed.apaga();
    EXPECT_EQ(linha(50).linhas(), 0);
}

TEST_F(RowEditorTest, MisuseIsReported) {
    conexao().executa(QStringLiteral("create table semchave (a int)"));
    conexao().executa(QStringLiteral("insert into semchave values (1)"));
    db::RowEditor semChave(conexao(), QStringLiteral("semchave"));
    semChave.edita(conexao().executa(QStringLiteral("select * from semchave")));
    semChave.define(QStringLiteral("a"), 2);
    EXPECT_THROW(semChave.aplica(), db::UsageError);

    db::RowEditor inexistente(conexao(), QStringLiteral("nao_existe"));
    EXPECT_THROW(inexistente.insere(), db::UsageError);

    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    EXPECT_THROW(ed.define(QStringLiteral("preco"), 1), db::UsageError);
    ed.insere();
    EXPECT_THROW(ed.define(QStringLiteral("coluna_nova"), 1), db::UsageError);
    EXPECT_THROW(ed.edita(linha(999)), db::UsageError);

    // A row deleted by someone else between read and apply.
    conexao().executa(QStringLiteral("insert into produto (codproduto) values (3)"));
    ed.edita(linha(3));
    conexao().executa(QStringLiteral("delete from produto"));
    ed.define(QStringLiteral("preco"), 1);
    EXPECT_THROW(ed.aplica(), db::UsageError);
}

} // namespace
} // namespace qv::test

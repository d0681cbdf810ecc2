/*
 * Runs db::RowEditor against a real table on the test server. It covers appending a row, with its
 * defaults and serial key fetched at once or left to the INSERT, and editing a read row so that
 * only the assigned columns are sent. It also covers moving a row to a new key, and the misuses
 * reported as db::UsageError. Each test starts from a fresh produto table, so the first serial key
 * is 1 and each append takes the next value. The catalog query is also run directly, in each
 * per-version form, to check that all the forms describe the same columns.
 */
#include "support/TestDatabase.h"

#include "db/DbError.h"
#include "db/DescricaoTabela.h"
#include "db/RowEditor.h"

namespace qv::test {
namespace {

class RowEditorTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Each column has a part to play: a serial key, a text and a boolean with literal
        // defaults, estoque with no default, and criado whose default now() is computed by the
        // server.
        conexao().executa(QStringLiteral("create table produto (codproduto serial primary key, "
                                         "descricao varchar(60) default 'SEM NOME',"
                                         " preco double precision default 0, ativo boolean default "
                                         "true, estoque double precision,"
                                         " criado timestamp default now())"));
    }
    // Reads a row back by key through a bound parameter. An empty result means the row is absent,
    // which the tests use to show that nothing was written or that a row moved.
    db::Result linha(long long cod) {
        return conexao().executa(QStringLiteral("select * from produto where codproduto = :c"),
                                 {{QStringLiteral("c"), cod}});
    }
};

TEST_F(RowEditorTest, AppendedRowHasDefaultsAndItsSerialKeyBeforeApply) {
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    // insere reads the table's defaults at once, so the serial value is already taken from the
    // sequence and readable before aplica.
    ed.insere();
    const long long chave = ed.valor(QStringLiteral("codproduto")).toLongLong();
    EXPECT_GT(chave, 0);
    EXPECT_EQ(ed.valor(QStringLiteral("descricao")).toString(), QStringLiteral("SEM NOME"));
    EXPECT_EQ(ed.valor(QStringLiteral("ativo")).toBool(), true);
    // estoque has no default, so its value is an invalid QVariant rather than zero.
    EXPECT_FALSE(ed.valor(QStringLiteral("estoque")).isValid());
    EXPECT_EQ(linha(chave).linhas(), 0) << "nothing is written before apply";

    // The column name is matched regardless of case: PRECO reaches preco.
    ed.define(QStringLiteral("PRECO"), 9.9);
    ed.aplica();
    const db::Result r = linha(chave);
    ASSERT_EQ(r.linhas(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("preco")).toDouble(), 9.9);
    EXPECT_EQ(r.valor(0, QStringLiteral("descricao")).toString(), QStringLiteral("SEM NOME"));

    // A second append takes the next key at once.
    ed.insere();
    // The earlier insere already consumed a sequence value, so this one is one more: 1 then 2 on a
    // fresh table.
    EXPECT_EQ(ed.valor(QStringLiteral("codproduto")).toLongLong(), chave + 1);
}

// Defaults left to the INSERT: nothing is sent before apply, a column
// assigned NULL stays NULL, the others take their defaults, the key included.
TEST_F(RowEditorTest, DefaultsLeftToTheInsertArriveWithTheRow) {
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    // Reading the columns first puts the catalog lookup before the counter snapshot, so the
    // comparison below counts only what insere itself sends.
    ed.colunas();
    const auto antes = conexao().contadores();
    ed.insere(db::RowEditor::Padroes::NaGravacao);
    EXPECT_EQ(conexao().contadores().idas, antes.idas) << "a statement before apply";
    const int chave = ed.indice(QStringLiteral("codproduto"));
    // The key has a default the INSERT will apply. So it is pending, not altered, and its value
    // stays NULL until aplica reads the row back.
    EXPECT_TRUE(ed.padraoPendente(chave));
    EXPECT_FALSE(ed.alterada(chave));
    EXPECT_TRUE(ed.valor(chave).isNull());
    EXPECT_FALSE(ed.padraoPendente(ed.indice(QStringLiteral("estoque"))))
        << "a column without a default";

    // limpa turns a pending default into an explicit NULL, so descricao is sent as NULL instead of
    // taking SEM NOME.
    ed.limpa(QStringLiteral("descricao"));
    EXPECT_FALSE(ed.padraoPendente(ed.indice(QStringLiteral("descricao"))));
    ed.define(QStringLiteral("estoque"), 3);
    ed.aplica();
    // After aplica the key the server assigned is in the editor, and no default is pending any
    // more.
    const long long cod = ed.valor(QStringLiteral("codproduto")).toLongLong();
    EXPECT_GT(cod, 0);
    EXPECT_FALSE(ed.padraoPendente(chave));
    const db::Result r = linha(cod);
    ASSERT_EQ(r.linhas(), 1);
    EXPECT_TRUE(r.nulo(0, r.indiceColuna(QStringLiteral("descricao"))))
        << "an assigned NULL took the default";
    EXPECT_EQ(r.valor(0, QStringLiteral("ativo")).toBool(), true);
    EXPECT_EQ(r.valor(0, QStringLiteral("estoque")).toDouble(), 3.0);
    EXPECT_FALSE(r.nulo(0, r.indiceColuna(QStringLiteral("criado"))));

    // Nothing assigned: a row of defaults alone.
    ed.insere(db::RowEditor::Padroes::NaGravacao);
    // An INSERT with every column left to its default still yields a row. Its key is the next
    // value, and the default description is read back.
    ed.aplica();
    EXPECT_EQ(ed.valor(QStringLiteral("codproduto")).toLongLong(), cod + 1);
    EXPECT_EQ(ed.valor(QStringLiteral("descricao")).toString(), QStringLiteral("SEM NOME"));
}

TEST_F(RowEditorTest, EditSendsOnlyTheAssignedColumns) {
    conexao().executa(
        QStringLiteral("insert into produto (descricao, preco, estoque) values ('A', 1, 10)"));
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    // linha(1) finds the row because the fixture's fresh serial gave the first row key 1.
    ed.edita(linha(1));
    // Meanwhile someone else posts stock on the same row.
    db::Connection outra;
    outra.defineParametros(parametros());
    outra.executa(QStringLiteral("update produto set estoque = 7 where codproduto = 1"));

    ed.define(QStringLiteral("preco"), 2.5);
    ed.limpa(QStringLiteral("descricao"));
    // Only preco and descricao go into the UPDATE, so estoque keeps the 7 written meanwhile rather
    // than the 10 the editor read.
    ed.aplica();
    const db::Result r = linha(1);
    EXPECT_EQ(r.valor(0, QStringLiteral("preco")).toDouble(), 2.5);
    EXPECT_TRUE(r.nulo(0, r.indiceColuna(QStringLiteral("descricao"))));
    EXPECT_EQ(r.valor(0, QStringLiteral("estoque")).toDouble(), 7.0)
        << "an unassigned column was overwritten";
}

TEST_F(RowEditorTest, KeyChangeUpdatesTheRowFoundByItsOriginalKey) {
    conexao().executa(
        QStringLiteral("insert into produto (codproduto, descricao) values (5, 'X')"));
    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    ed.edita(linha(5));
    // The key column itself is reassigned. The UPDATE still finds the row by the key it had when
    // read, 5.
    ed.define(QStringLiteral("codproduto"), 50);
    ed.aplica();
    EXPECT_EQ(linha(5).linhas(), 0);
    EXPECT_EQ(linha(50).linhas(), 1);
    // apaga then removes the row under its new key, 50, so the editor tracks the key that aplica
    // wrote.
    ed.apaga();
    EXPECT_EQ(linha(50).linhas(), 0);
}

TEST_F(RowEditorTest, MisuseIsReported) {
    conexao().executa(QStringLiteral("create table semchave (a int)"));
    conexao().executa(QStringLiteral("insert into semchave values (1)"));
    db::RowEditor semChave(conexao(), QStringLiteral("semchave"));
    semChave.edita(conexao().executa(QStringLiteral("select * from semchave")));
    semChave.define(QStringLiteral("a"), 2);
    // With no primary key and none named, aplica cannot locate the row and throws.
    EXPECT_THROW(semChave.aplica(), db::UsageError);

    db::RowEditor inexistente(conexao(), QStringLiteral("nao_existe"));
    // A table absent from the catalog is refused when insere looks up its columns.
    EXPECT_THROW(inexistente.insere(), db::UsageError);

    db::RowEditor ed(conexao(), QStringLiteral("produto"));
    // define before any insere or edita has no current row and throws.
    EXPECT_THROW(ed.define(QStringLiteral("preco"), 1), db::UsageError);
    ed.insere();
    EXPECT_THROW(ed.define(QStringLiteral("coluna_nova"), 1), db::UsageError);
    // An empty result (no row 999) cannot be edited.
    EXPECT_THROW(ed.edita(linha(999)), db::UsageError);

    // A row deleted by someone else between read and apply.
    conexao().executa(QStringLiteral("insert into produto (codproduto) values (3)"));
    ed.edita(linha(3));
    conexao().executa(QStringLiteral("delete from produto"));
    ed.define(QStringLiteral("preco"), 1);
    // The row vanished between edita and aplica. aplica reports this as a UsageError rather than
    // returning quietly.
    EXPECT_THROW(ed.aplica(), db::UsageError);
}

// Tables without a declared primary key: the caller names the key, or an
// identity column serves as one and, like a serial, has its value at append.
TEST_F(RowEditorTest, NamedKeysAndIdentityColumnsFindTheRowAgain) {
    // There is one case per way of having a key without a primary key: a named column filled from
    // a sequence, and each of the two identity forms.
    struct Caso {
        const char* nome;
        const char* ddl;
        QStringList chave;
    };
    const Caso casos[] = {
        {"named key",
         "create sequence s start 10; create table t (codigo int default nextval('s'), nome text)",
         {QStringLiteral("CODIGO")}},
        {"identity always",
         "create table t (codigo int generated always as identity (start 10), nome text)",
         {}},
        {"identity by default",
         "create table t (codigo int generated by default as identity (start 10), nome text)",
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        conexao().executaSimples(
            QStringLiteral("drop table if exists t; drop sequence if exists s; ") +
            QString::fromLatin1(caso.ddl));
        // The named key is written in upper case and still matches codigo. An empty list leaves
        // the editor to find the identity column itself.
        db::RowEditor ed(conexao(), QStringLiteral("t"), caso.chave);
        ed.insere();
        // Every sequence and identity starts at 10, so the appended row's key is 10 in each case.
        EXPECT_EQ(ed.valor(QStringLiteral("codigo")).toLongLong(), 10) << "known before apply";
        ed.define(QStringLiteral("nome"), QStringLiteral("A"));
        ed.aplica();
        // A second row makes the next aplica prove that it touches only the editor's own row, by
        // key.
        conexao().executa(QStringLiteral("insert into t (nome) values ('outra')"));
        ed.define(QStringLiteral("nome"), QStringLiteral("B"));
        // Only the editor's row changes from A to B. The other row keeps outra, which gives
        // B,outra in name order.
        ed.aplica();
        EXPECT_EQ(conexao()
                      .executa(QStringLiteral("select string_agg(nome, ',' order by nome) from t"))
                      .texto(0, 0),
                  QStringLiteral("B,outra"));
        ed.apaga();
        EXPECT_EQ(
            conexao().executa(QStringLiteral("select string_agg(nome, ',') from t")).texto(0, 0),
            QStringLiteral("outra"));
    }
    // Naming a key column the table lacks is refused once insere reads the catalog.
    EXPECT_THROW(
        db::RowEditor(conexao(), QStringLiteral("t"), {QStringLiteral("nao_existe")}).insere(),
        db::UsageError);
}

// The catalog query of each server generation: an older catalog lacks the
// identity (10) and generated (12) columns. Every form runs here and
// describes a table of ordinary columns alike: names, types, defaults, key.
TEST_F(RowEditorTest, TheCatalogQueryOfEveryServerSinceNineSixDescribesTheSameColumns) {
    // Runs the catalog query in the form for a given server version number, passing the table as a
    // quoted identifier. Each result row is flattened to pipe-joined text for comparison.
    const auto descreve = [this](int versao) {
        const db::Result r = conexao().executaPosicional(db::sqlDescricaoTabela(versao),
                                                         {QStringLiteral("\"produto\"")});
        QStringList linhas;
        for (int i = 0; i < r.linhas(); ++i) {
            QStringList campos;
            for (int c = 0; c < r.colunas(); ++c)
                campos << r.texto(i, c);
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    };
    // 150000 is server 15 in version-number form. produto has six columns, so there are six rows,
    // the first being the serial key with its nextval default and the key flag.
    const QStringList atual = descreve(150000);
    ASSERT_EQ(atual.size(), 6);
    EXPECT_TRUE(atual.at(0).startsWith(
        QStringLiteral("codproduto|23|nextval('produto_codproduto_seq'::regclass)|t")))
        << atual.at(0).toStdString();
    // Each older form, from 9.6 to 12, must yield exactly the rows of the current form for these
    // ordinary columns.
    for (const int versao : {90600, 100000, 110000, 120000}) {
        SCOPED_TRACE(versao);
        EXPECT_EQ(descreve(versao), atual);
    }
    // The 9.6 form must name neither newer catalog column, and the 11 form must not name the
    // generated one, because those catalogs lack them.
    const QString sql96 = db::sqlDescricaoTabela(90600);
    EXPECT_FALSE(sql96.contains(QStringLiteral("attidentity")) ||
                 sql96.contains(QStringLiteral("attgenerated")));
    EXPECT_FALSE(db::sqlDescricaoTabela(110000).contains(QStringLiteral("attgenerated")));
}

} // namespace
} // namespace qv::test

/*
 * Checks CopiaRegistro, which copies one result row onto the row held by a db::RowEditor, against
 * real tables in one test database. Each case creates a new source and target table and inserts
 * the central and terminal values. It then loads the target row with edita(), or starts a new one
 * with insere(), and runs the copy. alterada() shows which columns the copy assigned, aplica()
 * writes the row, and the printed value is read back. The editor must be built after criaTabelas,
 * because it is bound to the current target name.
 */
#include "support/TestDatabase.h"

#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/CopiaRegistro.h"

namespace qv::test {
namespace {

// A central row and a terminal row in two tables of one database: what
// CopiaRegistro assigns and what the terminal row holds once applied.
class ExportCopiaRegistroTest : public DatabaseTest {
protected:
    // A pair of tables of their own for every case: the connection describes
    // a table once per session.
    void criaTabelas(const QString& colunasOrigem, const QString& colunasAlvo) {
        // Incrementing par_ before the names are built gives the first case origem1 and alvo1, the
        // next origem2 and alvo2. origem_() and alvo_() always name the latest pair.
        ++par_;
        conexao().executaSimples(QStringLiteral("create table %1 (k integer primary key, %2);"
                                                "create table %3 (k integer primary key, %4);")
                                     .arg(origem_(), colunasOrigem, alvo_(), colunasAlvo));
    }
    QString origem_() const { return QStringLiteral("origem%1").arg(par_); }
    QString alvo_() const { return QStringLiteral("alvo%1").arg(par_); }
    // {o} and {a} stand for the case's two tables.
    void executa(QString sql) {
        // Replaces the placeholders with the current pair's names, so "delete from {a}" runs as
        // "delete from alvo3" in the third case.
        conexao().executaSimples(
            sql.replace(QLatin1String("{o}"), origem_()).replace(QLatin1String("{a}"), alvo_()));
    }
    db::Result origem() {
        return conexao().executa(QStringLiteral("select * from %1 order by k").arg(origem_()));
    }
    db::Result alvo() {
        return conexao().executa(QStringLiteral("select * from %1 order by k").arg(alvo_()));
    }
    // Binds the editor to the target name at the time of the call, so a case must call criaTabelas
    // first.
    db::RowEditor editor() { return db::RowEditor(conexao(), alvo_()); }
    // The terminal's value as the server prints it; "<null>" for NULL.
    std::string valorAlvo(const QString& coluna) {
        // The text cast gives the server's own printing of the value: a timestamp keeps its
        // microseconds and bytea prints in hex. coalesce turns NULL into "<null>", which cannot be
        // confused with empty text.
        const db::Result r = conexao().executa(
            QStringLiteral("select coalesce(%1::text, '<null>') from %2").arg(coluna, alvo_()));
        // Reads row 0 only, since each target table holds one row.
        return r.texto(0, 0).toStdString();
    }

private:
    int par_ = 0;
};

// One row per case: each side's type and SQL literal, the printed target value expected after
// aplica(), and whether alterada() reports the column as assigned.
struct CasoValor {
    const char* descricao;
    const char* coluna;
    const char* tipoOrigem;
    const char* valorOrigem; // SQL literal
    const char* tipoAlvo;
    const char* valorAlvo;
    const char* esperado; // the terminal's value afterwards, as text
    bool atribuida;       // whether the copy assigned the column (it travels in the UPDATE)
};

TEST_F(ExportCopiaRegistroTest, EachClassComparesAndAssignsByItsRules) {
    // Each case is a central literal of tipoOrigem against a terminal literal of tipoAlvo. For
    // example, preco NULL on both sides is still assigned and ends as 0, while a numeric(12,2)
    // NULL on both sides is not assigned and stays <null>. NaN is always assigned.
    const CasoValor casos[] = {
        {"whole number NULL centrally becomes 0", "quantidade", "integer", "null", "integer", "5",
         "0", true},
        {"codcliente 0 or NULL becomes NULL", "codcliente", "integer", "null", "integer", "5",
         "<null>", true},
        {"codlivrocaixa 0 becomes NULL", "codlivrocaixa", "bigint", "0", "integer", "5", "<null>",
         true},
        {"equal whole numbers stay untouched", "codgrupo", "integer", "7", "smallint", "7", "7",
         false},
        {"different whole numbers", "codgrupo", "integer", "8", "bigint", "7", "8", true},
        {"float NULL on the terminal beside central 0", "preco", "double precision", "0",
         "double precision", "null", "0", true},
        {"float NULL on both sides becomes 0", "preco", "double precision", "null", "real", "null",
         "0", true},
        {"float zero on both sides is not sent again", "preco", "double precision", "0",
         "double precision", "0", "0", false},
        {"NaN is never equal", "preco", "double precision", "'NaN'", "double precision", "'NaN'",
         "NaN", true},
        {"equal floats stay untouched", "preco", "double precision", "1.5", "double precision",
         "1.5", "1.5", false},
        {"float keeps every digit", "preco", "double precision", "0.1", "double precision", "0",
         "0.1", true},
        {"text NULL beside empty text counts as equal", "descricao", "varchar(20)", "null", "text",
         "''", "", false},
        {"text NULL centrally clears the terminal's text", "descricao", "text", "null",
         "varchar(20)", "'x'", "<null>", true},
        {"text bytes unchanged", "descricao", "text", "'Açúcar ½ kg'", "text", "null",
         "Açúcar ½ kg", true},
        {"boolean NULL reads false", "inativo", "boolean", "null", "boolean", "true", "false",
         true},
        {"date", "datainicial", "date", "'2024-02-29'", "date", "null", "2024-02-29", true},
        {"timestamp keeps microseconds", "datahora", "timestamp", "'2024-02-29 23:59:59.123456'",
         "timestamp", "null", "2024-02-29 23:59:59.123456", true},
        {"exact decimal keeps its text", "valor", "numeric(12,2)", "1.50", "numeric(12,2)", "null",
         "1.50", true},
        {"exact decimal NULL is a value of its own", "valor", "numeric(12,2)", "null",
         "numeric(12,2)", "null", "<null>", false},
        {"byte string", "foto", "bytea", "'\\x00ff0a'", "bytea", "null", "\\x00ff0a", true},
    };
    for (const CasoValor& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const QString coluna = QString::fromLatin1(caso.coluna);
        criaTabelas(coluna + QLatin1Char(' ') + QString::fromLatin1(caso.tipoOrigem),
                    coluna + QLatin1Char(' ') + QString::fromLatin1(caso.tipoAlvo));
        // The literals are spliced into the SQL as written, so each value must be a valid SQL
        // literal, quotes included.
        executa(QStringLiteral("insert into {o} values (1, %1); insert into {a} values (1, %2);")
                    .arg(QString::fromUtf8(caso.valorOrigem), QString::fromUtf8(caso.valorAlvo)));
        db::RowEditor editor = this->editor();
        // The source is read before the editor loads the target row. CopiaRegistro then copies row
        // 0 of it.
        const db::Result o = origem();
        editor.edita(alvo());
        QString falha;
        // Runs with no exclusions. On failure, falha names the column and appears in the assertion
        // message.
        ASSERT_TRUE(CopiaRegistro(editor, o, 0, {}, &falha)) << falha.toStdString();
        EXPECT_EQ(editor.alterada(editor.indice(coluna)), caso.atribuida);
        editor.aplica();
        EXPECT_EQ(valorAlvo(coluna), caso.esperado);
    }
}

TEST_F(ExportCopiaRegistroTest, ExcludedAndOneSidedColumnsKeepTheTerminalsValue) {
    criaTabelas(QStringLiteral("descricao text, versaobanco text, so_central integer"),
                QStringLiteral("descricao text, versaobanco text, so_terminal integer default 42"));
    executa(QStringLiteral("insert into {o} values (1, 'novo', '99', 5); insert into {a} values "
                           "(1, 'velho', '7', 3);"));
    db::RowEditor editor = this->editor();
    editor.edita(alvo());
    // Exclusion names match regardless of case: VERSAOBANCO here and VersaoBanco below both keep
    // the lowercase versaobanco column out of the copy.
    ASSERT_TRUE(CopiaRegistro(editor, origem(), 0, {QStringLiteral("VERSAOBANCO")}));
    editor.aplica();
    // descricao is copied and versaobanco keeps the terminal's '7'. so_terminal, which the source
    // lacks, keeps 3, and so_central has no target column.
    EXPECT_EQ(valorAlvo(QStringLiteral("descricao")), "novo");
    EXPECT_EQ(valorAlvo(QStringLiteral("versaobanco")), "7");
    EXPECT_EQ(valorAlvo(QStringLiteral("so_terminal")), "3");

    // A new row: what the copy leaves alone takes the table's defaults.
    executa(QStringLiteral("delete from {a}"));
    // insere() starts a new row instead of editing one. The target was emptied first, so key 1 can
    // be inserted again.
    editor.insere();
    ASSERT_TRUE(CopiaRegistro(editor, origem(), 0, {QStringLiteral("VersaoBanco")}));
    editor.aplica();
    // k is copied from the source. The excluded versaobanco has no default and stays NULL, while
    // so_terminal takes its default of 42.
    EXPECT_EQ(valorAlvo(QStringLiteral("k")), "1");
    EXPECT_EQ(valorAlvo(QStringLiteral("versaobanco")), "<null>");
    EXPECT_EQ(valorAlvo(QStringLiteral("so_terminal")), "42");
}

TEST_F(ExportCopiaRegistroTest, AValueThatDoesNotConvertStopsTheCopyAtItsColumn) {
    criaTabelas(QStringLiteral("a text, quantidade text, z text"),
                QStringLiteral("a text, quantidade integer, z text"));
    executa(QStringLiteral("insert into {o} values (1, 'novo', 'doze', 'novo'); insert into {a} "
                           "values (1, 'velho', 5, 'velho');"));
    db::RowEditor editor = this->editor();
    editor.edita(alvo());
    QString falha;
    // 'doze' does not convert to integer, so the copy returns false and names quantidade.
    EXPECT_FALSE(CopiaRegistro(editor, origem(), 0, {}, &falha));
    EXPECT_EQ(falha.toStdString(), "quantidade");
    // Columns are copied in table order and the copy stops at the failure: a, before it, is
    // assigned, while quantidade and z are not.
    EXPECT_TRUE(editor.alterada(editor.indice(QStringLiteral("a"))));
    EXPECT_FALSE(editor.alterada(editor.indice(QStringLiteral("quantidade"))));
    EXPECT_FALSE(editor.alterada(editor.indice(QStringLiteral("z"))))
        << "copied past the failing column";

    // A text that is a number converts.
    executa(QStringLiteral("update {o} set quantidade = '12'"));
    // The editor reloads the target row before the second copy.
    editor.edita(alvo());
    ASSERT_TRUE(CopiaRegistro(editor, origem(), 0, {}, &falha));
    editor.aplica();
    EXPECT_EQ(valorAlvo(QStringLiteral("quantidade")), "12");
}

TEST_F(ExportCopiaRegistroTest, AnEmptySourceReadsAsNull) {
    criaTabelas(QStringLiteral("quantidade integer, descricao text"),
                QStringLiteral("quantidade integer, descricao text"));
    // Only the target gets a row; the source table stays empty.
    executa(QStringLiteral("insert into {a} values (1, 5, 'x')"));
    db::RowEditor editor = this->editor();
    editor.edita(alvo());
    // Row 0 of an empty result reads as NULL in every column. k is excluded, so the edited row
    // keeps its key.
    ASSERT_TRUE(CopiaRegistro(editor, origem(), 0, {QStringLiteral("k")}));
    editor.aplica();
    // The NULLs follow the per-type rules: the whole number becomes 0 and the text becomes NULL.
    EXPECT_EQ(valorAlvo(QStringLiteral("quantidade")), "0");
    EXPECT_EQ(valorAlvo(QStringLiteral("descricao")), "<null>");
}

} // namespace
} // namespace qv::test

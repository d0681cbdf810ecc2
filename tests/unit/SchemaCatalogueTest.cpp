/*
 * Tests the embedded catalogue of schema upgrade scripts and the list of columns the sync gate
 * requires. The first test walks a checked-in list of "name sha256" lines against the catalogue's
 * files in order. That pins the position, name and content of every landed script, and it forces
 * new scripts to be appended at the end. Other tests check that each parsed script's text matches
 * its file, and that index access outside the list throws std::out_of_range. They also check that
 * a folder with numbering gaps, duplicates or unnumbered names is refused, that required columns
 * are sorted lowercase table.column names, and how the missing-columns message is worded.
 */
#include "schema/ColunasRequeridas.h"
#include "schema/ConfereEsquema.h"
#include "schema/TAtualizacaoBanco.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qv {
namespace {

// Reads an embedded script by name from the catalogue's folder. A failed open is recorded as a
// test failure but does not stop the test, which goes on comparing against whatever readAll
// returns.
QByteArray conteudoEmbutido(const QString& nome) {
    QFile f(TAtualizacaoBanco::pastaEmbutida() + QLatin1Char('/') + nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return f.readAll();
}

// Stored schema versions are positions in the catalogue: a landed script may
// never be edited, moved or removed, only new ones appended (and then their
// line appended to the list).
TEST(SchemaCatalogue, LandedScriptsNeverChangeAndNewOnesAreOnlyAppended) {
    QFile lista(QStringLiteral(QV_TEST_DATA_DIR "/schema_catalogue.sha256"));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly | QIODevice::Text));
    const TAtualizacaoBanco catalogo;
    const QStringList arquivos = catalogo.arquivos();
    // Counts the non-blank list lines read so far. Each one must match the catalogue file at the
    // same index.
    int posicao = 0;
    while (!lista.atEnd()) {
        const QString linha = QString::fromUtf8(lista.readLine()).trimmed();
        if (linha.isEmpty()) continue;
        // A line must be exactly a file name and its hex digest separated by one space. Any extra
        // space produces more parts and fails the assertion.
        const QStringList partes = linha.split(QLatin1Char(' '));
        ASSERT_EQ(partes.size(), 2) << linha.toStdString();
        // ASSERT ends the test here, so arquivos[posicao] below is never read past the end.
        ASSERT_LT(posicao, arquivos.size()) << "landed script removed: " << partes[0].toStdString();
        EXPECT_EQ(arquivos[posicao], partes[0]) << "landed script renamed or moved at " << posicao;
        // The digest is taken over the embedded bytes, so any edit to a landed script, even in
        // whitespace, changes it.
        const QByteArray hash = QCryptographicHash::hash(conteudoEmbutido(arquivos[posicao]),
                                                         QCryptographicHash::Sha256)
                                    .toHex();
        EXPECT_EQ(QString::fromLatin1(hash), partes[1])
            << "landed script edited: " << partes[0].toStdString();
        ++posicao;
    }
    // When the catalogue holds more files than the list has lines, the extra ones are scripts
    // whose line was never added.
    EXPECT_EQ(posicao, arquivos.size())
        << "new scripts must have their line appended to tests/data/schema_catalogue.sha256";
    // The parsed update list must hold one entry per file, empty scripts included.
    EXPECT_EQ(catalogo.ListaAtualizacoes().Count(), arquivos.size());
}

TEST(SchemaCatalogue, ScriptTextsKeepTheirLinesAndEmptyScriptsStayEmpty) {
    const TAtualizacaoBanco catalogo;
    const auto& lista = catalogo.ListaAtualizacoes();
    ASSERT_GT(lista.Count(), 0);
    // Entry 0 is expected to mention the versaobanco column.
    EXPECT_TRUE(lista.SQLBanco(0).texto().contains(QStringLiteral("versaobanco")));
    bool algumVazio = false;
    for (int i = 0; i < lista.Count(); ++i) {
        // Both sides are trimmed, so only leading and trailing whitespace may differ between the
        // parsed text and the file.
        const QString esperado =
            QString::fromUtf8(conteudoEmbutido(catalogo.arquivos()[i])).trimmed();
        EXPECT_EQ(lista.SQLBanco(i).texto().trimmed(), esperado) << i;
        // At least one entry must have empty SQL. An empty script still occupies its position in
        // the catalogue.
        algumVazio = algumVazio || lista.SQLBanco(i).SQL.isEmpty();
    }
    EXPECT_TRUE(algumVazio);
    EXPECT_EQ(catalogo.TotasAtualizacoes().size(), lista.Count());
    // Both one past the end and -1 must throw, rather than clamp or wrap.
    EXPECT_THROW(lista.SQLBanco(lista.Count()), std::out_of_range);
    EXPECT_THROW(lista.SQLBanco(-1), std::out_of_range);
}

TEST(SchemaCatalogue, GapsAndStrayNamesInAFolderAreRefused) {
    const struct {
        const char* nome;
        QStringList arquivos;
    } casos[] = {
        {"gap", {QStringLiteral("0000_a.sql"), QStringLiteral("0002_b.sql")}},
        {"duplicate", {QStringLiteral("0000_a.sql"), QStringLiteral("0000_b.sql")}},
        {"not numbered", {QStringLiteral("0000_a.sql"), QStringLiteral("extra.sql")}},
    };
    // Every file gets the same trivial statement, so only the set of names decides the refusal.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        for (const QString& n : caso.arquivos) {
            QFile f(pasta.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("select 1;");
        }
        // The folder is validated by the constructor itself, which must throw std::runtime_error
        // for each of the three cases.
        EXPECT_THROW(TAtualizacaoBanco{pasta.path()}, std::runtime_error);
    }
}

// The gate's list: a misspelt or doubled entry would skip every terminal or
// hide a missing column.
TEST(SchemaCatalogue, RequiredColumnsAreSortedUniqueLowerCaseNames) {
    // Exactly one dot, and each side starts with a lowercase letter or underscore, followed only
    // by lowercase letters, digits or underscores.
    static const QRegularExpression kNome(QStringLiteral("^[a-z_][a-z0-9_]*\\.[a-z_][a-z0-9_]*$"));
    const QStringList colunas = colunasRequeridas();
    ASSERT_FALSE(colunas.isEmpty());
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        EXPECT_TRUE(kNome.match(colunas[i]).hasMatch()) << colunas[i].toStdString();
        if (i > 0) {
            // Strict less-than catches both problems: a pair out of order fails, and so do two
            // equal neighbours.
            EXPECT_LT(colunas[i - 1], colunas[i])
                << "out of order or doubled at " << colunas[i].toStdString();
        }
    }
    EXPECT_TRUE(colunas.contains(QStringLiteral("configuracao.versaobanco")));
    EXPECT_TRUE(colunas.contains(QStringLiteral("offline_produto.deletado")));
}

TEST(SchemaCatalogue, MissingColumnsMessageNamesTheFirstAndCountsTheRest) {
    // A default-constructed value has no columns and yields an empty message.
    EXPECT_EQ(EsquemaAusente{}.mensagem(), QString());
    EsquemaAusente a;
    a.primeiras = QStringList{QStringLiteral("caixa.ip"), QStringLiteral("venda.sincronizado")};
    a.total = 2;
    EXPECT_EQ(a.mensagem(), QStringLiteral("Banco de dados sem as colunas exigidas pela "
                                           "sincronização: caixa.ip, venda.sincronizado"));
    // When total is larger than the listed names, the rest are counted: 9 - 2 listed = "e mais 7".
    a.total = 9;
    EXPECT_EQ(a.mensagem(),
              QStringLiteral("Banco de dados sem as colunas exigidas pela sincronização: caixa.ip, "
                             "venda.sincronizado e mais 7"));
}

} // namespace
} // namespace qv

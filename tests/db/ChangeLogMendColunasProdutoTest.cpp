#include "ChangeLogMendTest.h"

#include "export/TabelasExportacao.h"

#include <QRegularExpression>
#include <QSet>

namespace qv::test {
namespace {

// The product statement the product exporter sends, both ways.
QString sqlProdutoExportado() {
    return parametrosDe(Versao::Produto).sqlCentral;
}

QStringList colunasDoSelect(const QString& sql) {
    const QRegularExpression select(QStringLiteral(R"(^\s*select\s+(.*)\s+from\s+produto\s*$)"),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
    const auto m = select.match(sql);
    if (!m.hasMatch()) return {};
    QStringList colunas;
    for (const QString& c : m.captured(1).split(QLatin1Char(',')))
        colunas << c.trimmed().toLower();
    return colunas;
}

// The column names that follow `prefixo.` in a piece of trigger source.
QStringList colunasCom(const QString& prefixo, const QString& trecho) {
    const QRegularExpression coluna(QStringLiteral(R"(\b%1\.(\w+))").arg(prefixo),
                                    QRegularExpression::CaseInsensitiveOption);
    QStringList colunas;
    for (const auto& m : coluna.globalMatch(trecho))
        colunas << m.captured(1).toLower();
    return colunas;
}

// The product trigger logs an update only when one of the columns the export
// sends has changed. A column added to the export but not to the trigger
// would never reach a register after its first load; one added to the trigger
// alone sends products that did not change.
using ChangeLogMendColunasProdutoTest = ChangeLogMendTest;

TEST_F(ChangeLogMendColunasProdutoTest, ProductTriggerComparesExactlyTheColumnsTheExportSends) {
    const QString fonte =
        conexao()
            .executa(QStringLiteral(
                "select prosrc from pg_proc where proname = 'grava_offline_produto'"))
            .texto(0, 0);
    const qsizetype meio =
        fonte.indexOf(QStringLiteral("IS NOT DISTINCT FROM"), 0, Qt::CaseInsensitive);
    ASSERT_GE(meio, 0) << "the product trigger no longer compares its columns";
    // The update branch opens with the comparison.
    const qsizetype inicio =
        fonte.lastIndexOf(QStringLiteral("'UPDATE'"), meio, Qt::CaseInsensitive);
    const qsizetype fim = fonte.indexOf(QStringLiteral("THEN"), meio, Qt::CaseInsensitive);
    ASSERT_GE(inicio, 0);
    ASSERT_GT(fim, meio);
    const QStringList novas = colunasCom(QStringLiteral("NEW"), fonte.mid(inicio, meio - inicio));
    const QStringList antigas = colunasCom(QStringLiteral("OLD"), fonte.mid(meio, fim - meio));
    // Compared pairwise: NEW.a against OLD.b would hide a change of a.
    EXPECT_EQ(novas.join(QLatin1Char(' ')).toStdString(),
              antigas.join(QLatin1Char(' ')).toStdString());

    const QStringList exportadas = colunasDoSelect(sqlProdutoExportado());
    ASSERT_EQ(exportadas.size(), 41);
    EXPECT_EQ(sqlProdutoExportado(), parametrosDe(Versao::Produto).sqlTerminal);
    EXPECT_EQ(
        exportadas.join(QLatin1Char(' ')).toStdString(),
        QStringList(colunasProdutoExportadas()).join(QLatin1Char(' ')).toLower().toStdString());
    // Every exported column exists: the statement runs.
    const db::Result r = conexao().executa(sqlProdutoExportado() + QStringLiteral(" limit 0"));
    EXPECT_EQ(r.colunas(), 41);

    EXPECT_EQ(novas.size(), QSet<QString>(novas.begin(), novas.end()).size())
        << "a column compared twice";
    EXPECT_EQ(ordenadas(novas), ordenadas(exportadas));
}

} // namespace
} // namespace qv::test

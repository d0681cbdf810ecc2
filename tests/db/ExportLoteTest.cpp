#include "support/ExportCenario.h"

#include "db/Connection.h"

#include <QRegularExpression>

namespace qv::test {
namespace {

// An incremental pass reads its keys and sends its writes in blocks; these
// show that every entry still behaves as if it ran alone, in change order.
class ExportLoteTest : public ExportCenarioTest {
protected:
    void SetUp() override {
        ExportCenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        primeiraExportacao();
    }
    bool emDia(size_t i, const char* tabela) {
        return versao(i, QStringLiteral("versao_") + QLatin1String(tabela)) ==
               maximoCentral(QStringLiteral("offline_") + QLatin1String(tabela));
    }
    QStringList codigosProduto() {
        return valor(
                   central(),
                   QStringLiteral(
                       "select string_agg(codproduto::text, ',' order by codproduto) from produto"))
            .split(QLatin1Char(','));
    }
};

TEST_F(ExportLoteTest, FailingEntriesAcrossBlocksAreLoggedByKeyInOrderAndTheOthersArrive) {
    // Enough products to fill more than one block.
    central().executaSimples(
        QStringLiteral("insert into produto (descricao, preco) "
                       "select 'EXTRA ' || g, 1 from generate_series(1, 400) g"));
    exporta();
    const QStringList codigos = codigosProduto();
    ASSERT_EQ(valor(terminal(0), QStringLiteral("select count(*) from produto")),
              QString::number(codigos.size()));
    // Deletions come first, then the updates by code: the first and the last
    // of the pass fail, one in the middle too, and one deletion is refused.
    const QString apagado = codigos.at(10);
    const QStringList falham{codigos.first(), codigos.at(250), codigos.last()};
    terminal(0).executaSimples(
        QStringLiteral("alter table produto add constraint preco_limite check (preco < 1000);"
                       "create table reserva (codproduto integer references produto (codproduto));"
                       "insert into reserva values (%1)")
            .arg(apagado));
    central().executaSimples(
        QStringLiteral("update produto set preco = 7;"
                       "update produto set preco = 5000 where codproduto in (%1);"
                       "delete from produto where codproduto = %2")
            .arg(falham.join(QLatin1Char(',')), apagado));
    apagaLog();
    exporta();

    const QString outros =
        QStringLiteral(
            "select count(*) from produto where preco = 7 and codproduto not in (%1, %2)")
            .arg(falham.join(QLatin1Char(',')), apagado);
    EXPECT_EQ(valor(terminal(0), outros), QString::number(codigos.size() - 4));
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) from produto where preco = 5000")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(terminal(0),
                    QStringLiteral("select count(*) from produto where codproduto = ") + apagado),
              QStringLiteral("1"));
    EXPECT_FALSE(emDia(0, "produto"));
    EXPECT_TRUE(emDia(1, "produto"));
    EXPECT_EQ(valor(terminal(1), outros), QString::number(codigos.size() - 4));

    const QString log = textoLog();
    qsizetype anterior = log.indexOf(QStringLiteral("RecebeCheque "));
    EXPECT_GE(anterior, 0) << log.toStdString();
    for (const QString& codigo : falham) {
        SCOPED_TRACE(codigo.toStdString());
        const QRegularExpression linha(QStringLiteral(" - CODPRODUTO:%1(?!\\d)").arg(codigo));
        const qsizetype posicao = log.indexOf(linha);
        EXPECT_GT(posicao, anterior) << log.toStdString();
        anterior = posicao;
    }
    EXPECT_EQ(log.count(QStringLiteral("ExportaProduto ")), 3) << log.toStdString();

    terminal(0).executaSimples(
        QStringLiteral("alter table produto drop constraint preco_limite; drop table reserva"));
    apagaLog();
    exporta();
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) from produto where preco = 5000")),
              QStringLiteral("3"));
    EXPECT_EQ(valor(terminal(0),
                    QStringLiteral("select count(*) from produto where codproduto = ") + apagado),
              QStringLiteral("0"));
    EXPECT_TRUE(emDia(0, "produto"));
    EXPECT_EQ(textoLog(), QString());
}

// Every entry of a key is read after what the entry before it wrote: with a
// log that keeps each change, one pass updates, deletes, creates again and
// updates the same row.
TEST_F(ExportLoteTest, AKeyChangedSeveralTimesInOnePassEndsAsTheCentralRow) {
    const QString setor = valor(central(), QStringLiteral("select min(codsetor) from setor"));
    central().executaSimples(
        QStringLiteral("update setor set descricao = 'A' where codsetor = %1;"
                       "update setor set descricao = descricao || '*' where codsetor <> %1;"
                       "delete from setor where codsetor = %1;"
                       "insert into setor (codsetor, descricao) values (%1, 'B');"
                       "update setor set descricao = 'C' where codsetor = %1;"
                       "delete from setor where codsetor = %1;"
                       "insert into setor (codsetor, descricao) values (%1, 'D')")
            .arg(setor));
    exporta();
    const QString setores = QStringLiteral(
        "select string_agg(codsetor || ':' || descricao, ',' order by codsetor) from setor");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(valor(terminal(i), setores).toStdString(),
                  valor(central(), setores).toStdString())
            << i;
        EXPECT_TRUE(emDia(i, "setor")) << i;
    }
    EXPECT_EQ(textoLog(), QString());
}

// The terminal's table loses a column in the middle of the pass: the batch
// holding an UPDATE of that column cannot be prepared, so its statements go
// one by one and only the entry that writes the column fails.
TEST_F(ExportLoteTest, ABatchThatCannotBePreparedFailsOnlyTheEntryAtFault) {
    const QString grupo = valor(central(), QStringLiteral("select min(codgrupo) from grupo"));
    const int grupos = valor(central(), QStringLiteral("select count(*) from grupo")).toInt();
    ASSERT_GT(grupos, 2);
    central().executaSimples(QStringLiteral("update grupo set descricao = descricao || '*';"
                                            "update grupo set codsetor = -1 where codgrupo = %1")
                                 .arg(grupo));
    bool noGrupo = false, alterado = false;
    ui_.aoMostrarStatus = [&](const QString& texto) {
        noGrupo = texto == QStringLiteral("Exportando Grupo");
    };
    ui_.aoAvancarProgresso = [&] {
        if (!noGrupo || alterado) return;
        alterado = true;
        terminal(0).executaSimples(QStringLiteral("alter table grupo drop column codsetor"));
    };
    exporta();
    ASSERT_TRUE(alterado);
    EXPECT_EQ(
        valor(terminal(0), QStringLiteral("select count(*) from grupo where descricao like '%*'")),
        QString::number(grupos - 1));
    EXPECT_EQ(valor(terminal(0),
                    QStringLiteral(
                        "select count(*) from grupo where descricao like '%*' and codgrupo = ") +
                        grupo),
              QStringLiteral("0"));
    EXPECT_FALSE(emDia(0, "grupo"));
    EXPECT_TRUE(emDia(1, "grupo"));
    const QString log = textoLog();
    EXPECT_TRUE(log.contains(QStringLiteral("ExportaGrupo "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("codsetor"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" - CODGRUPO:") + grupo)) << log.toStdString();

    // Without the column the entry has nothing to fail on.
    ui_.aoAvancarProgresso = nullptr;
    apagaLog();
    exporta();
    EXPECT_EQ(
        valor(terminal(0), QStringLiteral("select count(*) from grupo where descricao like '%*'")),
        QString::number(grupos));
    EXPECT_TRUE(emDia(0, "grupo"));
    EXPECT_EQ(textoLog(), QString());
}

} // namespace
} // namespace qv::test

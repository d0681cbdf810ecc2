/*
 * Tests the per-terminal record that EstadoCaixas keeps across export cycles, and the stop flag
 * the export reads between entries. The fixture passes both to the export through ajustes_. It
 * drives time with a clock whose hour is the cycle number, so a record's last-export time shows
 * which cycle wrote it. One test follows a failing entry, an unreachable terminal and the repair.
 * The other sets the stop flag after ten product entries and checks that the next cycle finishes
 * the work.
 */
#include "support/ExportCenario.h"

#include "connections/EstadoCaixas.h"
#include "db/Connection.h"

#include <atomic>

namespace qv::test {
namespace {

// A clock the test moves forward, one hour per cycle.
class RelogioDeCiclos : public Clock {
public:
    // The hour equals ciclo on a fixed day, so cycle 2 reads 02:00. An ultimaExportacao equal to
    // agora() therefore means the current cycle stamped it.
    QDateTime agora() const override { return QDateTime(QDate(2026, 12, 13), QTime(ciclo, 0)); }
    int ciclo = 1;
};

// The cycle's record of each terminal, which the window shows, and the stop
// request the window may send in the middle of a cycle.
class ExportEstadoCaixasTest : public ExportCenarioTest {
protected:
    void SetUp() override {
        ExportCenarioTest::SetUp();
        // Returns if the base setup skipped or failed, so the pointers are only wired into a
        // usable scenario.
        if (IsSkipped() || HasFatalFailure()) return;
        // ajustes_ holds pointers to members of this fixture, which outlive every exporta() call
        // in a test.
        ajustes_.estado = &estado_;
        ajustes_.interrompe = &interrompe_;
    }
    SituacaoCaixa situacao(long long codcaixa) {
        // A terminal with no record fails the check but returns a default SituacaoCaixa, so the
        // test continues instead of throwing from value().
        const std::optional<SituacaoCaixa> s = estado_.situacao(codcaixa);
        EXPECT_TRUE(s.has_value()) << "terminal " << codcaixa << " not recorded";
        return s.value_or(SituacaoCaixa{});
    }
    // "table=count ..." of the entries a terminal was left waiting for.
    std::string pendentes(long long codcaixa) {
        std::string texto;
        // Builds text such as "produto=3 ", with a space after each pair. An empty string means
        // nothing is pending.
        for (const auto& [tabela, quantidade] : situacao(codcaixa).pendentesPorTabela)
            texto += tabela.toStdString() + "=" + std::to_string(quantidade) + " ";
        return texto;
    }
    QString exportadoEm(long long codcaixa) {
        // Prints the central export time as text, or "-" when it is NULL, so times can be compared
        // as strings before and after a cycle.
        return valor(
            central(),
            QStringLiteral("select coalesce(datahoraexportacao::text, '-') from caixa where "
                           "codcaixa = %1")
                .arg(codcaixa));
    }

    RelogioDeCiclos relogio_;
    // Declared after relogio_, so the clock it receives is already constructed.
    EstadoCaixas estado_{relogio_};
    // Set from the progress callback while exporta() runs, and read by the export between entries.
    std::atomic<bool> interrompe_{false};
};

TEST_F(ExportEstadoCaixasTest, EachTerminalsErrorsPendingEntriesAndLastExportAreRecorded) {
    primeiraExportacao();
    ASSERT_FALSE(HasFatalFailure());
    // Time of the first, successful cycle. A terminal that later fails must keep this as its last
    // export.
    const QDateTime primeira = relogio_.agora();
    relogio_.ciclo = 2;
    const QString serie =
        valor(central(), QStringLiteral("select codmodeloserie from caixa where codcaixa = %1")
                             .arg(caixa(0).codcaixa));
    // Adds a third terminal that the export cannot reach, so its connect step fails.
    const long long desligado =
        central()
            .executa(QStringLiteral(
                         "insert into caixa (numerocaixa, codmodeloserie, ip, pdvoffline, nomedb) "
                         "values ('15', %1, '127.0.0.9', true, 'pdv_desligado') returning codcaixa")
                         .arg(serie))
            .valor(0, 0)
            .toLongLong();
    // One of three changed products always fails on the first terminal.
    terminal(0).executaSimples(
        QStringLiteral("alter table produto add constraint sem_preco check (preco <> 12345)"));
    // Changes the three products with the lowest codes: the one coded a_ gets 12345, which
    // terminal 0's constraint rejects, and the others get 7.
    central().executaSimples(
        QStringLiteral("update produto set preco = case codproduto when %1 then 12345 else 7 end "
                       "where codproduto in "
                       "(select codproduto from produto order by codproduto limit 3)")
            .arg(a_));
    exporta();

    const SituacaoCaixa falhou = situacao(caixa(0).codcaixa);
    ASSERT_TRUE(falhou.ultimoErroExportacao.has_value());
    EXPECT_EQ(falhou.ultimoErroExportacao->tabela, QStringLiteral("produto"));
    EXPECT_TRUE(falhou.ultimoErroExportacao->mensagem.contains(QStringLiteral("sem_preco")))
        << falhou.ultimoErroExportacao->mensagem.toStdString();
    // All three changed entries stay pending, not just the one that failed.
    EXPECT_EQ(pendentes(caixa(0).codcaixa), "produto=3 ");
    EXPECT_EQ(falhou.ultimaExportacao, primeira) << "the last export with no failure";
    EXPECT_TRUE(falhou.exportacaoFalhou);
    // The failing entry itself, kept until it goes through.
    ASSERT_EQ(falhou.falhas.size(), 1u);
    EXPECT_EQ(falhou.falhas[0].tabela, QStringLiteral("produto"));
    EXPECT_EQ(QString::number(falhou.falhas[0].codigo), a_);
    // tentativas counts attempts, so it is 1 after this single cycle.
    EXPECT_EQ(falhou.falhas[0].tentativas, 1);
    EXPECT_TRUE(falhou.falhas[0].mensagem.contains(QStringLiteral("sem_preco")));

    const SituacaoCaixa bom = situacao(caixa(1).codcaixa);
    EXPECT_FALSE(bom.ultimoErroExportacao.has_value());
    EXPECT_EQ(pendentes(caixa(1).codcaixa), "");
    // The healthy terminal's last export is this cycle's time.
    EXPECT_EQ(bom.ultimaExportacao, relogio_.agora());

    const SituacaoCaixa inacessivel = situacao(desligado);
    ASSERT_TRUE(inacessivel.ultimoErroExportacao.has_value());
    // An unreachable terminal's error is recorded under the connect step's name. It keeps its
    // numerocaixa and has no successful export.
    EXPECT_EQ(inacessivel.ultimoErroExportacao->tabela, QStringLiteral("ConectaBancoPDV"));
    EXPECT_FALSE(inacessivel.ultimoErroExportacao->mensagem.isEmpty());
    EXPECT_EQ(inacessivel.numerocaixa, QStringLiteral("15"));
    EXPECT_FALSE(inacessivel.ultimaExportacao.has_value());

    // Repaired: the pass is repeated, nothing is left pending.
    relogio_.ciclo = 3;
    // With the constraint dropped, the failed entry goes through, which clears the pending list,
    // the failure list and the failed flag.
    terminal(0).executaSimples(QStringLiteral("alter table produto drop constraint sem_preco"));
    exporta();
    const SituacaoCaixa reparado = situacao(caixa(0).codcaixa);
    EXPECT_EQ(pendentes(caixa(0).codcaixa), "");
    EXPECT_EQ(reparado.ultimaExportacao, relogio_.agora());
    EXPECT_TRUE(reparado.falhas.empty());
    EXPECT_FALSE(reparado.exportacaoFalhou);
    EXPECT_EQ(preco(0, a_), QStringLiteral("12345"));
}

// A stop request in the middle of the product pass: the entries already
// applied stay, the product version and every table after it stay where they
// were, the tables before it keep their new versions, no other terminal is
// touched and no export time is written. The next cycle finishes the work.
TEST_F(ExportEstadoCaixasTest, AStopRequestEndsTheCycleBetweenTwoEntries) {
    primeiraExportacao();
    ASSERT_FALSE(HasFatalFailure());
    const QDateTime primeira = relogio_.agora();
    relogio_.ciclo = 2;
    // Versions and export times from before the interrupted cycle, to show which of them it leaves
    // alone.
    const long long produto = versao(0, QStringLiteral("versao_produto"));
    const long long barras = versao(0, QStringLiteral("versao_codigobarra"));
    const long long clientes = versao(1, QStringLiteral("versao_cliente"));
    const QString exportado0 = exportadoEm(caixa(0).codcaixa),
                  exportado1 = exportadoEm(caixa(1).codcaixa);
    // One customer, every product and one barcode change, so three tables have work, and produto's
    // pass falls between the other two.
    central().executaSimples(QStringLiteral(
        "update cliente set razaosocialnome = razaosocialnome || ' B' where codcliente = (select "
        "min(codcliente) "
        "from cliente);"
        "update produto set preco = 9.99;"
        "update codigobarra set codigobarra = codigobarra || '0' where codcodigobarra = (select "
        "min(codcodigobarra) from codigobarra)"));
    const int produtos = valor(central(), QStringLiteral("select count(*) from produto")).toInt();
    // More than ten products, so the stop after the tenth entry lands inside the pass.
    ASSERT_GT(produtos, 10);
    bool noProduto = false;
    int aplicados = 0;
    ui_.aoMostrarStatus = [&](const QString& texto) {
        // True only while the product status is the latest one, so progress steps of other tables
        // are not counted.
        noProduto = texto == QStringLiteral("Exportando Produto");
    };
    ui_.aoAvancarProgresso = [&] {
        // Applying the tenth product entry sets the stop flag.
        if (noProduto && ++aplicados == 10) interrompe_ = true;
    };
    exporta();

    // Exactly the ten entries applied before the stop reached the terminal.
    EXPECT_EQ(valor(terminal(0), QStringLiteral("select count(*) from produto where preco = 9.99")),
              QStringLiteral("10"));
    // cliente, exported before produto, advanced; produto and codigobarra keep their old versions.
    EXPECT_EQ(versao(0, QStringLiteral("versao_cliente")),
              maximoCentral(QStringLiteral("offline_cliente")));
    EXPECT_EQ(versao(0, QStringLiteral("versao_produto")), produto);
    EXPECT_EQ(versao(0, QStringLiteral("versao_codigobarra")), barras);
    // The pending count equals the number of products, including the ten already applied.
    EXPECT_EQ(pendentes(caixa(0).codcaixa), "produto=" + std::to_string(produtos) + " ");
    EXPECT_EQ(situacao(caixa(0).codcaixa).ultimaExportacao, primeira);
    EXPECT_EQ(exportadoEm(caixa(0).codcaixa), exportado0);
    // The second terminal was not visited, so its version, export time and last export are
    // unchanged.
    EXPECT_EQ(versao(1, QStringLiteral("versao_cliente")), clientes);
    EXPECT_EQ(exportadoEm(caixa(1).codcaixa), exportado1);
    EXPECT_FALSE(situacao(caixa(0).codcaixa).ultimoErroExportacao.has_value())
        << "a stop is no failure";
    EXPECT_EQ(situacao(caixa(1).codcaixa).ultimaExportacao, primeira);
    EXPECT_EQ(textoLog(), QString());

    // Clears the flag and the product marker before the next cycle, which must bring both
    // terminals to the central maximum.
    interrompe_ = false;
    noProduto = false;
    relogio_.ciclo = 3;
    exporta();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(
            valor(terminal(i), QStringLiteral("select count(*) from produto where preco <> 9.99")),
            QStringLiteral("0"));
        EXPECT_EQ(versao(i, QStringLiteral("versao_produto")),
                  maximoCentral(QStringLiteral("offline_produto")));
        EXPECT_EQ(versao(i, QStringLiteral("versao_codigobarra")),
                  maximoCentral(QStringLiteral("offline_codigobarra")));
        EXPECT_EQ(situacao(caixa(i).codcaixa).ultimaExportacao, relogio_.agora());
    }
    EXPECT_EQ(pendentes(caixa(0).codcaixa), "");
    EXPECT_EQ(textoLog(), QString());
}

} // namespace
} // namespace qv::test

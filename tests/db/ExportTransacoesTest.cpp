#include "support/ExportCenario.h"

#include "db/Connection.h"

#include <QElapsedTimer>

namespace qv::test {
namespace {

// A price change in a back-office transaction that is still open when the
// cycle reads the maxima, while a later change has already committed.
class ExportTransacoesTest : public ExportCenarioTest {
protected:
    void SetUp() override {
        ExportCenarioTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        primeiraExportacao();
        if (HasFatalFailure()) return;
        aberta_.defineParametros(parametros());
        aberta_.conecta();
        aberta_.executaSimples(
            QStringLiteral("begin; update produto set preco = 55 where codproduto = %1").arg(a_));
        central().executaSimples(QStringLiteral("update produto set preco = 66 where codproduto = %1").arg(b_));
    }
    void confirmaAberta() {
        if (!confirmada_) aberta_.executaSimples(QStringLiteral("commit"));
        confirmada_ = true;
    }
    db::Connection aberta_{QStringLiteral("retaguarda")};
    bool confirmada_ = false;
};

TEST_F(ExportTransacoesTest, TheCycleWaitsForATransactionOpenAtTheMaxima) {
    ajustes_.limiteTransacoesAbertasMs = 20000;
    ui_.aoProcessarMensagens = [this] { confirmaAberta(); };
    QElapsedTimer relogio;
    relogio.start();
    exporta();
    EXPECT_LT(relogio.elapsed(), 10000) << "waited for the bound, not for the transaction";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(preco(i, a_), QStringLiteral("55"));
        EXPECT_EQ(preco(i, b_), QStringLiteral("66"));
        EXPECT_EQ(versao(i, QStringLiteral("versao_produto")), maximoCentral(QStringLiteral("offline_produto")));
    }
    EXPECT_EQ(textoLog(), QString());
}

// Committed after the first terminal's passes read the change log:
// had that terminal's version advanced past the change, it would never get it.
TEST_F(ExportTransacoesTest, AtTheBoundThePassesRunButNoVersionAdvances) {
    ajustes_.limiteTransacoesAbertasMs = 300;
    const long long antes = versao(0, QStringLiteral("versao_produto"));
    ui_.aoMostrarStatus = [this](const QString& texto) {
        if (texto == QStringLiteral("Salvando Versões")) confirmaAberta();
    };
    exporta();
    ASSERT_TRUE(confirmada_);
    EXPECT_EQ(preco(0, b_), QStringLiteral("66"));
    EXPECT_NE(preco(0, a_), QStringLiteral("55"));
    EXPECT_EQ(versao(0, QStringLiteral("versao_produto")), antes);
    EXPECT_EQ(versao(1, QStringLiteral("versao_produto")), antes);
    EXPECT_TRUE(textoLog().startsWith(QStringLiteral("ExecutaExportacao ")));
    EXPECT_TRUE(textoLog().contains(QStringLiteral(":Transação aberta há "))) << textoLog().toStdString();

    apagaLog();
    exporta();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(preco(i, a_), QStringLiteral("55"));
        EXPECT_EQ(versao(i, QStringLiteral("versao_produto")), maximoCentral(QStringLiteral("offline_produto")));
    }
    EXPECT_EQ(textoLog(), QString());
}

using ExportRecargaTest = ExportCenarioTest;

// A reference table whose reload fails on the terminal keeps its old rows:
// emptying and loading are one transaction.
struct CasoReferencia {
    const char* tabela;
    const char* mudanca; // central
    const char* versao;  // version column; null for ncm
    const char* exportador;
};

TEST_F(ExportRecargaTest, AFailedReloadOfAReferenceTableKeepsTheTerminalsRows) {
    exporta();
    ASSERT_EQ(textoLog(), QString());
    const CasoReferencia casos[] = {
        {"rt_cst", "update rt_cst set descricaocst = 'REVISTA' where id = (select min(id) from rt_cst)",
         "versao_rt_cst", "ExportaRT_CST"},
        {"ncm", "update ncm set cest = '1234567' where codncm = (select min(codncm) from ncm)", nullptr, "ExportaNCM"},
    };
    for (const CasoReferencia& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        const QString tabela = QString::fromLatin1(caso.tabela);
        const QString conteudo = QStringLiteral("select * from ") + tabela;
        const QString antes = impressao(terminal(0), conteudo);
        apagaLog();
        // A column the central table lacks and the load cannot fill.
        terminal(0).executaSimples(QStringLiteral("alter table %1 add column obrigatoria integer not null default 0;"
                                                  "alter table %1 alter column obrigatoria drop default").arg(tabela));
        central().executaSimples(QString::fromLatin1(caso.mudanca));
        exporta();
        EXPECT_EQ(impressao(terminal(0), conteudo, {QStringLiteral("obrigatoria")}), antes);
        EXPECT_EQ(impressao(terminal(1), conteudo), impressao(central(), conteudo));
        const QString log = textoLog();
        EXPECT_TRUE(log.contains(QStringLiteral("CopiaTabela ")) && log.contains(QStringLiteral(":%1 - ").arg(tabela)))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromLatin1(caso.exportador) + QLatin1Char(' ')));
        if (caso.versao) {
            EXPECT_LT(versao(0, QString::fromLatin1(caso.versao)), versao(1, QString::fromLatin1(caso.versao)));
        }
    }
}

// A full reload of cfop empties aliquotaecf too, and one of promocao empties
// promocaoproduto: the child table is whole again after the same cycle, even
// though its own version said it was current.
TEST_F(ExportRecargaTest, AParentsFullReloadLeavesItsChildTableWhole) {
    exporta();
    const struct {
        const char* pai;
        const char* filha;
    } casos[] = {{"cfop", "aliquotaecf"}, {"promocao", "promocaoproduto"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pai);
        const QString filha = QStringLiteral("select * from ") + QLatin1String(caso.filha);
        ASSERT_FALSE(impressao(central(), filha).startsWith(QLatin1String("0:")));
        terminal(0).executaSimples(
            QStringLiteral("update caixa set versao_%1 = -1 where codcaixa = %2").arg(QLatin1String(caso.pai)).arg(caixa(0).codcaixa));
        exporta();
        EXPECT_EQ(impressao(terminal(0), filha), impressao(central(), filha));
        EXPECT_EQ(impressao(terminal(0), QStringLiteral("select * from ") + QLatin1String(caso.pai)),
                  impressao(central(), QStringLiteral("select * from ") + QLatin1String(caso.pai)));
        EXPECT_EQ(versao(0, QStringLiteral("versao_") + QLatin1String(caso.filha)),
                  versao(1, QStringLiteral("versao_") + QLatin1String(caso.filha)));
        EXPECT_EQ(textoLog(), QString());
    }
}

} // namespace
} // namespace qv::test

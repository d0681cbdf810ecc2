#include "support/ImportFixture.h"

#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "import/RecebeCaixas.h"

#include <QFile>

namespace qv::test {
namespace {

// The whole cycle through the data modules, as the window runs it.
class ImportCicloTest : public ImportacaoTeste {
protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        if (IsSkipped()) return;
        const auto p = parametros();
        QFile ini(pasta_.filePath(QStringLiteral("arquivo.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[BD]\nHost=%1\nnome=%2\n[dadosbanco]\nSenha=%3\nporta=%4\n[pdv]\nlogin=%5\nsenha=%3\n"
                                 "porta=%4\n")
                      .arg(p.servidor, p.banco, p.senha, QString::number(p.porta), p.usuario)
                      .toUtf8());
        ini.close();
        ASSERT_TRUE(dm1_.ConectaBanco());
        ui_.status.clear();
    }

    void vendaNoTerminal(db::Connection& t, long long codcaixa, int numeronf) {
        venda(t, codcaixa, numeronf, sessao(t, codcaixa, momento(8, 0), QVariant()));
    }
    void ciclo(AjustesImportacao ajustes = {}) {
        ajustes.esperaInicialMs = 0;
        RecebeCaixas(dm1_, conexao_.DBPostgres, log_, ui_, [this](const QString& t) { avisos_ << t; }, ajustes);
    }

    TDMConexao conexao_{log_, ui_, relogio_};
    TDM1 dm1_{caminhos_, log_, ui_, conexao_};
};

TEST_F(ImportCicloTest, TerminalsInAscendingNumberEachStampedWithTheServerTimeAndTheUnreachableOneSkipped) {
    std::unique_ptr<db::Connection> dez = novoTerminal(10);
    std::unique_ptr<db::Connection> dois = novoTerminal(2);
    executa(central(), QStringLiteral("insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, nomedb, "
                                      "datahoraimportacao) values (3, '3', 1, true, '127.0.0.1', 'qv_banco_que_nao_existe', "
                                      "'2020-01-01 00:00')"));
    vendaNoTerminal(terminal(), 1, 1);
    vendaNoTerminal(*dez, 10, 1);
    vendaNoTerminal(*dois, 2, 1);
    const QDateTime antes = valor(central(), QStringLiteral("select now()::timestamp")).value<db::DataHora>().paraQDateTime();
    ciclo();

    const db::Result ordem = executa(central(), QStringLiteral("select codcaixa from venda order by codvenda"));
    ASSERT_EQ(ordem.linhas(), 3);
    EXPECT_EQ(ordem.valor(0, 0).toLongLong(), 1);
    EXPECT_EQ(ordem.valor(1, 0).toLongLong(), 10);
    EXPECT_EQ(ordem.valor(2, 0).toLongLong(), 2);
    EXPECT_EQ(numero(central(), QStringLiteral("select count(*) from caixa where codcaixa in (1, 2, 10) and "
                                               "datahoraimportacao >= :antes"),
                     {{QStringLiteral("antes"), antes}}),
              3);
    EXPECT_EQ(valor(central(), QStringLiteral("select datahoraimportacao::text from caixa where codcaixa = 3")).toString(),
              QStringLiteral("2020-01-01 00:00:00"));
    EXPECT_EQ(contextosLog(), QStringList{QStringLiteral("ConectaBancoPDV IP: 127.0.0.1 NOMEDB: qv_banco_que_nao_existe")});
    ASSERT_FALSE(ui_.status.isEmpty());
    EXPECT_EQ(ui_.status.first(), QStringLiteral("Iniciando Importação"));
    EXPECT_EQ(ui_.status.last(), QString());
}

TEST_F(ImportCicloTest, TerminalWithNothingToDeliverIsStillStamped) {
    ciclo();
    EXPECT_FALSE(valor(central(), QStringLiteral("select datahoraimportacao from caixa where codcaixa = 1")).isNull());
    EXPECT_EQ(contextosLog(), QStringList());
}

TEST_F(ImportCicloTest, WithNoOfflineTerminalOnlyTheStatusLineMoves) {
    executa(central(), QStringLiteral("update caixa set pdvoffline = false"));
    vendaNoTerminal(terminal(), 1, 1);
    ciclo();
    EXPECT_EQ(ui_.status, (QStringList{QStringLiteral("Iniciando Importação"), QString()}));
    EXPECT_EQ(contagem(QStringLiteral("venda")), 0);
    EXPECT_TRUE(valor(central(), QStringLiteral("select datahoraimportacao from caixa")).isNull());
}

// The Part's stock connection shows each failure in a window that waits.
TEST_F(ImportCicloTest, StockFailureInsideTheCycleIsLoggedAndShownWithoutWaiting) {
    const long long p = produto(QStringLiteral("Normal"), 10);
    const long long v = venda(terminal(), 1, 1, sessao(terminal(), 1, momento(8, 0), QVariant()));
    item(terminal(), v, 1, p, 1, true);
    executa(central(), QStringLiteral("create function recusa_estoque() returns trigger language plpgsql as $$ begin "
                                      "raise exception 'estoque bloqueado'; end $$"));
    executa(central(), QStringLiteral("create trigger recusa_estoque before update on produto for each row execute "
                                      "procedure recusa_estoque()"));
    int foraDoCiclo = 0;
    AjustesImportacao ajustes;
    ajustes.eventoEstoqueForaDoCiclo = [&](const db::DbError&) { ++foraDoCiclo; };
    ciclo(ajustes);

    EXPECT_TRUE(ui_.alertas.empty());
    ASSERT_FALSE(avisos_.isEmpty());
    EXPECT_TRUE(avisos_.first().contains(QStringLiteral("estoque bloqueado")));
    EXPECT_TRUE(textoLog().contains(QStringLiteral("Conexao Banco de Dados")));
    EXPECT_TRUE(contextosLog().contains(QStringLiteral("RecebeProdutoVenda")));
    EXPECT_EQ(foraDoCiclo, 0);
    // After the cycle the connection's own event is back.
    EXPECT_THROW(conexao_.DBPostgres.executa(QStringLiteral("update produto set quantidade = 1")), db::SqlError);
    EXPECT_EQ(foraDoCiclo, 1);
}

} // namespace
} // namespace qv::test

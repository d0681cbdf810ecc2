#include "e2e/LojaE2E.h"
#include "e2e/RetratoBanco.h"

namespace qv::test {
namespace {

class ReentregaE2ETest : public LojaE2E {};

// Sales whose match-key columns hold NULL, imported, flagged back as not
// delivered on the terminal and imported again: the central database must
// hold what the first import left, stock included.
TEST_F(ReentregaE2ETest, SalesWithNullMatchKeysImportedTwiceLeaveTheCentralDatabaseAsOneImport) {
    rodaComSucesso({QStringLiteral("--exportar")});
    registraVendas(0, 24, 2, 51);
    db::Connection& t = terminal(0);
    // Every other row of each kind loses a column of its match key.
    t.executaSimples(QStringLiteral(
        "insert into logst (codvenda, datahorasolicitacao, tipo) select codvenda, "
        "case when codvenda % 2 = 0 then null else now()::timestamp end, 'venda' from venda;"
        "update venda set numeronf = null where codvenda % 2 = 0;"
        "update pgtomovimentoecf set datahora = null where codpgtomovimentoecf % 2 = 0;"
        "update contasareceber set documento = null where codcontasareceber % 2 = 0;"
        "update xmlvenda set data = null where codxmlvenda % 2 = 0;"
        "update produtovenda set codprodutovenda = null where sequencia % 2 = 0"));
    ASSERT_GT(
        numero(t, QStringLiteral("select count(*) from contasareceber where documento is null")),
        0);

    rodaComSucesso({QStringLiteral("--importar")});
    const long long vendas = numero(t, QStringLiteral("select count(*) from venda"));
    const QString importadas = QStringLiteral("select count(*) from venda where pdv_codcaixa = %1")
                                   .arg(caixas_.front().codcaixa);
    ASSERT_EQ(numero(conexao(), importadas), vendas);
    // Keys kept: no row may be deleted and written again either.
    OpcoesRetrato opcoes;
    opcoes.ignoradas = {QStringLiteral("caixa.datahoraimportacao"),
                        QStringLiteral("caixa.datahoraexportacao")};
    const RetratoBanco umaImportacao = retrataBanco(conexao(), opcoes);

    t.executaSimples(QStringLiteral(
        "update venda set sincronizado = false; update movimentoacumulado set exportado = "
        "false"));
    rodaComSucesso({QStringLiteral("--importar")});
    EXPECT_EQ(numero(t, QStringLiteral("select count(*) from venda where not sincronizado")), 0);
    EXPECT_EQ(numero(conexao(), importadas), vendas);
    EXPECT_EQ(
        diferencasEntre(umaImportacao, retrataBanco(conexao(), opcoes)).join(QLatin1Char('\n')),
        QString());
}

} // namespace
} // namespace qv::test

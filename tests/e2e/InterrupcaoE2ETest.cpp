/*
 * Checks that an import killed partway through and then run again leaves the databases as one
 * uninterrupted import would. Twin copies are cloned once the sales are recorded and the test
 * sessions are closed. The original is killed mid-import and rerun, the twins are imported in a
 * single run, and snapshots of both centrals and both terminals are compared.
 */
#include "e2e/GemeosE2E.h"
#include "e2e/LojaE2E.h"

#include <QThread>

namespace qv::test {
namespace {

class InterrupcaoE2ETest : public LojaE2E {};

// The program is killed (SIGKILL) while it imports a large delivery and run
// again; the central database must end as one uninterrupted run leaves it.
TEST_F(InterrupcaoE2ETest, KilledImportRunAgainEndsAsAnUninterruptedRun) {
    const Caixa& cx = caixas_.front();
    // One reachable terminal: the copies must not share the second one.
    conexao().executaSimples(
        QStringLiteral("update caixa set pdvoffline = false where codcaixa = %1")
            .arg(caixas_[1].codcaixa));
    // The export gives the terminal the master data that registraVendas needs.
    rodaComSucesso({QStringLiteral("--exportar")});
    constexpr int kVendas = 1200;
    registraVendas(0, kVendas, 6, 41);
    // Closes the test's sessions so that these databases can serve as templates for the twins.
    desconectaTodos();
    GemeosE2E gemeos(banco(), cx.banco, cx.codcaixa);

    QProcess interrompido;
    programa().inicia(interrompido, {QStringLiteral("--importar")});
    const QString importadas =
        QStringLiteral("select count(*) from venda where pdv_codcaixa = %1").arg(cx.codcaixa);
    long long noCorte = 0;
    // Polls every 20 ms until a third of the sales (400 of 1200) reach the central database or the
    // process ends. The kill comes after the last read, so noCorte can lag behind the real count.
    while (interrompido.state() != QProcess::NotRunning && noCorte < kVendas / 3) {
        QThread::msleep(20);
        noCorte = numero(conexao(), importadas);
    }
    // If the import finished first, nothing was interrupted and the comparison would prove
    // nothing.
    ASSERT_NE(interrompido.state(), QProcess::NotRunning)
        << "the import ended before it could be interrupted";
    interrompido.kill();
    interrompido.waitForFinished();
    // Some sales but not all of them arrived, so the kill landed in the middle of the import.
    ASSERT_GT(noCorte, 0);
    ASSERT_LT(numero(conexao(), importadas), kVendas);

    rodaComSucesso({QStringLiteral("--importar")});
    QTemporaryDir pastaGemea;
    escreveIni(pastaGemea.path(), gemeos.central());
    ProgramaE2E gemeo(pastaGemea.path());
    // The twins import from a folder of their own, with a separate ini and temporary folder.
    const ExecucaoPrograma inteiro = gemeo.roda({QStringLiteral("--importar")});
    ASSERT_EQ(inteiro.codigo, 0) << inteiro.erros.toStdString();

    const OpcoesRetrato central = GemeosE2E::opcoesCentral();
    db::Connection centralGemea(QStringLiteral("e2e-gemeo"));
    centralGemea.defineParametros(parametrosServidor(gemeos.central()));
    EXPECT_EQ(numero(centralGemea, importadas), kVendas);
    EXPECT_EQ(diferencasEntre(retrataBanco(centralGemea, central), retrataBanco(conexao(), central))
                  .join(QLatin1Char('\n')),
              QString());

    const OpcoesRetrato pdv = GemeosE2E::opcoesTerminal();
    db::Connection terminalGemeo(QStringLiteral("e2e-gemeo"));
    terminalGemeo.defineParametros(parametrosServidor(gemeos.terminal()));
    // The import also writes to the terminal, so the terminal twin must match as well, apart from
    // ultimaatualizacao and nomedb.
    EXPECT_EQ(diferencasEntre(retrataBanco(terminalGemeo, pdv), retrataBanco(terminal(0), pdv))
                  .join(QLatin1Char('\n')),
              QString());
    centralGemea.desconecta();
    terminalGemeo.desconecta();
}

} // namespace
} // namespace qv::test

#include "e2e/GemeosE2E.h"
#include "e2e/LojaE2E.h"

#include "connections/TravaCentral.h"

#include <QFile>

namespace qv::test {
namespace {

// Two copies of the program on one central database, as a window and a
// scheduled run under another account (or on another PC) are: each with a
// folder and a temporary folder of its own, so the single-instance lock file
// never sees the other.
class DuasCopiasE2ETest : public LojaE2E {
protected:
    void SetUp() override {
        LojaE2E::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // One reachable terminal: the twin databases must not share the second one.
        conexao().executaSimples(
            QStringLiteral("update caixa set pdvoffline = false where codcaixa = %1")
                .arg(caixas_[1].codcaixa));
        rodaComSucesso({QStringLiteral("--exportar")});
        ASSERT_TRUE(outraPasta_.isValid());
        escreveIni(outraPasta_.path(), banco());
        outra_ = std::make_unique<ProgramaE2E>(outraPasta_.path());
    }
    static void esperaTrava(const QString& pasta, int ms) {
        QFile ini(pasta + QStringLiteral("/arquivo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[ciclo]\nesperaTravaMs=%1\n").arg(ms).toUtf8());
    }

    QTemporaryDir outraPasta_;
    std::unique_ptr<ProgramaE2E> outra_;
};

// Two imports started together over the same waiting sales: the central
// database must end as one uninterrupted import leaves it (sales, items,
// payments, receivables, cash sessions, stock). The copy that finds the
// other one's cycle under way waits for it and then finds nothing left, or,
// past its wait, gives up with its message and exit code 1.
TEST_F(DuasCopiasE2ETest, TwoImportsStartedTogetherEndAsOneUninterruptedImport) {
    const Caixa& cx = caixas_.front();
    constexpr int kVendas = 400;
    registraVendas(0, kVendas, 4, 43);
    desconectaTodos();
    GemeosE2E gemeos(banco(), cx.banco, cx.codcaixa);

    QProcess primeira;
    QProcess segunda;
    programa().inicia(primeira, {QStringLiteral("--importar")});
    outra_->inicia(segunda, {QStringLiteral("--importar")});
    int concluidas = 0;
    for (QProcess* p : {&primeira, &segunda}) {
        const ExecucaoPrograma r = ProgramaE2E::espera(*p);
        if (r.codigo == 0) {
            ++concluidas;
            continue;
        }
        EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(
            QStringLiteral("Outra cópia do programa está com um ciclo em andamento")))
            << r.erros.toStdString();
    }
    EXPECT_GE(concluidas, 1);

    QTemporaryDir pastaGemea;
    escreveIni(pastaGemea.path(), gemeos.central());
    ProgramaE2E gemeo(pastaGemea.path());
    const ExecucaoPrograma inteiro = gemeo.roda({QStringLiteral("--importar")});
    ASSERT_EQ(inteiro.codigo, 0) << inteiro.erros.toStdString();

    db::Connection centralGemea(QStringLiteral("e2e-gemeo"));
    centralGemea.defineParametros(parametrosServidor(gemeos.central()));
    const QString importadas =
        QStringLiteral("select count(*) from venda where pdv_codcaixa = %1").arg(cx.codcaixa);
    EXPECT_EQ(numero(centralGemea, importadas), kVendas);
    EXPECT_EQ(numero(conexao(), importadas), kVendas);
    const OpcoesRetrato opcoes = GemeosE2E::opcoesCentral();
    EXPECT_EQ(diferencasEntre(retrataBanco(centralGemea, opcoes), retrataBanco(conexao(), opcoes))
                  .join(QLatin1Char('\n')),
              QString());
    centralGemea.desconecta();
}

// While another copy holds the central lock past the wait, every cycle run
// ends with its message and 1, and no cycle runs: no sale imported, neither
// time stamp of the terminal written.
TEST_F(DuasCopiasE2ETest, CycleRunThatFindsTheLockHeldPastItsWaitEndsWithOneAndDoesNothing) {
    const Caixa& cx = caixas_.front();
    registraVendas(0, 5, 1, 47);
    esperaTrava(outraPasta_.path(), 300);
    TravaCentral outraCopia(parametrosServidor(banco()), TravaCentral::Recurso::Ciclos);
    ASSERT_EQ(outraCopia.adquire({}), TravaCentral::Resultado::Obtida);
    const QString carimbos =
        QStringLiteral("select datahoraexportacao::text || ' ' || datahoraimportacao::text from "
                       "caixa where codcaixa = %1")
            .arg(cx.codcaixa);
    const QString antes = texto(conexao(), carimbos);

    for (const char* modo : {"--importar", "--exportar", "--sincronizar"}) {
        SCOPED_TRACE(modo);
        const ExecucaoPrograma r = outra_->roda({QString::fromLatin1(modo)});
        EXPECT_EQ(r.codigo, 1);
        // Both texts name the copy that holds the lock.
        const QString quem = QStringLiteral(" no banco central (") + TravaCentral::nomeSessao() +
                             QStringLiteral(", ");
        EXPECT_TRUE(r.erros.contains(
            QStringLiteral("Aguardando o fim do ciclo de outra cópia do programa") + quem))
            << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(
            QStringLiteral("Outra cópia do programa está com um ciclo em andamento") + quem))
            << r.erros.toStdString();
        // The refusal is logged under the cycle that did not run.
        EXPECT_TRUE(outra_->textoLog().contains(QStringLiteral("Outra cópia do programa")));
    }
    EXPECT_EQ(numero(conexao(), QStringLiteral("select count(*) from venda where pdv_codcaixa = %1")
                                    .arg(cx.codcaixa)),
              0);
    EXPECT_EQ(texto(conexao(), carimbos), antes);
}

} // namespace
} // namespace qv::test

#include "e2e/LojaE2E.h"
#include "e2e/RetratoBanco.h"

#include "db/Identificador.h"

#include <QThread>

namespace qv::test {
namespace {

// Copies of the central and terminal databases made before the import, run
// by a second folder of their own: the run that is not interrupted.
class GemeosE2E {
public:
    GemeosE2E(const QString& central, const QString& terminal, qint64 codcaixa)
        : central_(central + QStringLiteral("_gemeo")), terminal_(terminal + QStringLiteral("_gemeo")) {
        db::Connection admin(QStringLiteral("e2e-admin"));
        admin.defineParametros(parametrosServidor());
        for (const auto& [copia, original] : {std::pair{central_, central}, std::pair{terminal_, terminal}})
            admin.executaSimples(QStringLiteral("create database %1 template %2")
                                     .arg(db::citaIdentificador(copia), db::citaIdentificador(original)));
        db::Connection c(QStringLiteral("e2e-gemeo"));
        c.defineParametros(parametrosServidor(central_));
        // Without the change-log trigger: the copy must hold what the original holds.
        c.executaSimples(QStringLiteral("set session_replication_role = replica"));
        c.executa(QStringLiteral("update caixa set nomedb = :n where codcaixa = :c"),
                  {{QStringLiteral("n"), terminal_}, {QStringLiteral("c"), codcaixa}});
    }
    ~GemeosE2E() {
        apagaBanco(central_);
        apagaBanco(terminal_);
    }
    const QString& central() const { return central_; }
    const QString& terminal() const { return terminal_; }

private:
    QString central_;
    QString terminal_;
};

class InterrupcaoE2ETest : public LojaE2E {};

// The program is killed (SIGKILL) while it imports a large delivery and run
// again; the central database must end as one uninterrupted run leaves it.
// Left out of the comparison: serial keys of rows (they follow the order of
// the runs; references to imported rows are compared by their terminal key),
// the terminal rows' central time stamps datahoraexportacao and
// datahoraimportacao, the time each stock change was logged
// (offline_produto.datahorainsercao), the terminal's own ultimaatualizacao,
// and nomedb, which names each copy's own terminal database.
TEST_F(InterrupcaoE2ETest, KilledImportRunAgainEndsAsAnUninterruptedRun) {
    const Caixa& cx = caixas_.front();
    // One reachable terminal: the copies must not share the second one.
    conexao().executaSimples(QStringLiteral("update caixa set pdvoffline = false where codcaixa = %1")
                                 .arg(caixas_[1].codcaixa));
    rodaComSucesso({QStringLiteral("--exportar")});
    constexpr int kVendas = 1200;
    registraVendas(0, kVendas, 6, 41);
    desconectaTodos();
    GemeosE2E gemeos(banco(), cx.banco, cx.codcaixa);

    QProcess interrompido;
    programa().inicia(interrompido, {QStringLiteral("--importar")});
    const QString importadas = QStringLiteral("select count(*) from venda where pdv_codcaixa = %1").arg(cx.codcaixa);
    long long noCorte = 0;
    while (interrompido.state() != QProcess::NotRunning && noCorte < kVendas / 3) {
        QThread::msleep(20);
        noCorte = numero(conexao(), importadas);
    }
    ASSERT_NE(interrompido.state(), QProcess::NotRunning) << "the import ended before it could be interrupted";
    interrompido.kill();
    interrompido.waitForFinished();
    ASSERT_GT(noCorte, 0);
    ASSERT_LT(numero(conexao(), importadas), kVendas);

    rodaComSucesso({QStringLiteral("--importar")});
    QTemporaryDir pastaGemea;
    escreveIni(pastaGemea.path(), gemeos.central());
    ProgramaE2E gemeo(pastaGemea.path());
    const ExecucaoPrograma inteiro = gemeo.roda({QStringLiteral("--importar")});
    ASSERT_EQ(inteiro.codigo, 0) << inteiro.erros.toStdString();

    OpcoesRetrato central;
    central.chaves = OpcoesRetrato::Chaves::Traduzir;
    central.ignoradas = {QStringLiteral("caixa.datahoraexportacao"), QStringLiteral("caixa.datahoraimportacao"),
                         QStringLiteral("caixa.nomedb"), QStringLiteral("offline_produto.datahorainsercao")};
    db::Connection centralGemea(QStringLiteral("e2e-gemeo"));
    centralGemea.defineParametros(parametrosServidor(gemeos.central()));
    EXPECT_EQ(numero(centralGemea, importadas), kVendas);
    EXPECT_EQ(diferencasEntre(retrataBanco(centralGemea, central), retrataBanco(conexao(), central))
                  .join(QLatin1Char('\n')),
              QString());

    OpcoesRetrato pdv;
    pdv.ignoradas = {QStringLiteral("caixa.ultimaatualizacao"), QStringLiteral("caixa.nomedb")};
    db::Connection terminalGemeo(QStringLiteral("e2e-gemeo"));
    terminalGemeo.defineParametros(parametrosServidor(gemeos.terminal()));
    EXPECT_EQ(diferencasEntre(retrataBanco(terminalGemeo, pdv), retrataBanco(terminal(0), pdv)).join(QLatin1Char('\n')),
              QString());
    centralGemea.desconecta();
    terminalGemeo.desconecta();
}

} // namespace
} // namespace qv::test

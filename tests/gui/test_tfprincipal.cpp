// The main window offscreen against a real central database.
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "app/Aplicacao.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/PainelCaixas.h"
#include "app/gui/TFPrincipal.h"
#include "db/DbError.h"
#include "schema/TDMAtualizacao.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace qv {

class TestTFPrincipal : public QObject {
    Q_OBJECT

private:
    QString banco_;
    QTemporaryDir pasta_;

private Q_SLOTS:
    void initTestCase() {
        try {
            banco_ = test::criaBanco(QStringLiteral("qvgui"));
        } catch (const db::DbError& e) {
            if (qgetenv("CI") == "true") QFAIL(e.what());
            QSKIP(e.what());
        }
        db::Connection c;
        c.defineParametros(test::parametrosServidor(banco_));
        RecordingUserInterface ui;
        AtualizaBanco(c, ui);
        c.executaSimples(QStringLiteral("insert into modeloserie (codmodeloserie, modelo) values (1, '65')"));
        for (int i = 1; i <= 8; ++i)
            c.executa(QStringLiteral("insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb)"
                                     " values (:c, :n, '127.0.0.9', true, 1, 'pdv')"),
                      {{QStringLiteral("c"), i}, {QStringLiteral("n"), QString::number(i)}});
        QFile ini(pasta_.filePath(QStringLiteral("arquivo.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        const auto p = test::parametrosServidor(banco_);
        ini.write(QStringLiteral("[bd]\nnome=%1\n[dadosbanco]\nsenha=%2\n[conexao]\ntempolimite=2\n").arg(banco_, p.senha).toUtf8());
    }

    void cleanupTestCase() {
        if (!banco_.isEmpty()) test::apagaBanco(banco_);
    }

    void startUpFillsTheGridAndStampsTheCaption() {
        GuiUserInterface ui;
        Aplicacao aplicacao(ProgramPaths(pasta_.path()), ui);
        TFPrincipal janela(aplicacao, ui, false);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Quorvante Importador / Exportador PDV Offline V.62"));
        QCOMPARE(janela.size(), QSize(713, 425));
        QVERIFY(janela.Inicia());
        QVERIFY(janela.windowTitle().startsWith(QStringLiteral("Quorvante Importador / Exportador PDV Offline V.62 - Início: ")));
        const QStringList paineis = janela.painel()->textos();
        QCOMPARE(paineis.size(), PainelCaixas::kPaineisVisiveis);
        // The start-up walk leaves the grid on the last six of the eight terminals.
        QVERIFY2(paineis[0].startsWith(QStringLiteral("Nº Caixa : 3  IP:127.0.0.9")), qPrintable(paineis[0]));
        QVERIFY2(paineis[5].startsWith(QStringLiteral("Nº Caixa : 8  IP:")), qPrintable(paineis[5]));
        QVERIFY(paineis[0].contains(QStringLiteral("Última Exportação:")));
        QVERIFY(janela.lbStatus()->text().isEmpty());
        QVERIFY(!janela.painel()->isEnabled());
    }

    void secondInstanceTouchesNothing() {
        GuiUserInterface ui;
        Aplicacao aplicacao(ProgramPaths(pasta_.path()), ui);
        TFPrincipal janela(aplicacao, ui, true);
        QVERIFY(!janela.Inicia());
        QVERIFY(!aplicacao.dm1().ZConnection1.conectado());
        QCOMPARE(janela.windowTitle(), QStringLiteral("Quorvante Importador / Exportador PDV Offline V.62"));
    }
};

} // namespace qv

QTEST_MAIN(qv::TestTFPrincipal)
#include "test_tfprincipal.moc"

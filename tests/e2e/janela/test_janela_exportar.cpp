// The main window on a real X server (Xvfb) over the demo's store: two
// terminals that answer and one that does not. A click on "Exportar " runs
// an export cycle and the grid shows the new export times; the screen is kept
// as a PNG for a person to look at.
#include "e2e/LojaDemo.h"
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/PainelCaixas.h"
#include "app/gui/TFPrincipal.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace qv {

class TestJanelaExportar : public QObject {
    Q_OBJECT

private:
    QString central_;
    QStringList terminais_;
    QTemporaryDir pasta_;

    // The grid's panel of one terminal, by its number.
    static QString painelDo(const QStringList& paineis, const QString& numero) {
        const QString inicio = QStringLiteral("Nº Caixa : %1 ").arg(numero);
        for (const QString& p : paineis)
            if (p.startsWith(inicio)) return p;
        return {};
    }
    // What the panel shows after its last export label.
    static QString ultimaExportacao(const QString& painel) {
        const QString rotulo = QStringLiteral("Última Exportação:");
        const qsizetype i = painel.indexOf(rotulo);
        if (i < 0) return QStringLiteral("<sem rótulo>");
        return painel.mid(i + rotulo.size())
            .section(QStringLiteral("Última Importação:"), 0, 0)
            .trimmed();
    }

private Q_SLOTS:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        try {
            central_ = test::criaBancoComEsquema(QStringLiteral("e2e_janela"));
            terminais_ = {test::criaBancoComEsquema(QStringLiteral("e2e_janela_pdv1")),
                          test::criaBancoComEsquema(QStringLiteral("e2e_janela_pdv2")),
                          QStringLiteral("e2e_janela_sem_resposta")};
        } catch (const db::DbError& e) {
            if (qgetenv("CI") == "true") QFAIL(e.what());
            QSKIP(e.what());
        }
        db::Connection c;
        c.defineParametros(test::parametrosServidor(central_));
        test::montaLojaDemo(c, terminais_);
        QVERIFY(test::escreveIniDemo(pasta_.path(), central_));
    }

    void cleanupTestCase() {
        if (central_.isEmpty()) return;
        test::apagaBanco(central_);
        test::apagaBanco(terminais_[0]);
        test::apagaBanco(terminais_[1]);
    }

    void exportarMostraOsNovosHorariosNaGrade() {
        RecordingUserInterface ui;
        ControleCiclos controle{ProgramPaths(pasta_.path()), ui};
        TFPrincipal janela(controle, ui);
        QSignalSpy inicio(&controle, &ControleCiclos::inicioTerminou);
        QSignalSpy ciclos(&controle, &ControleCiclos::cicloTerminou);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(inicio.wait(60000));
        QVERIFY2(ui.errosPadrao.isEmpty(), qPrintable(ui.errosPadrao.join('\n')));

        // The terminal list, none of the three exported yet by this program.
        const QStringList antes = janela.painel()->textos();
        const QStringList ips{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"),
                              test::ipSemResposta()};
        for (int i = 0; i < 3; ++i) {
            const QString painel = painelDo(antes, QString::number(i + 1));
            QVERIFY2(painel.contains(QStringLiteral("IP:") + ips[i]), qPrintable(antes.join('\n')));
        }
        QCOMPARE(ultimaExportacao(painelDo(antes, QStringLiteral("1"))), QString());
        const QString antigo = ultimaExportacao(painelDo(antes, QStringLiteral("3")));
        QVERIFY2(antigo.startsWith(QStringLiteral("02/01/2026")), qPrintable(antigo));

        // The manual buttons answer once the automatic mode is off.
        QVERIFY(!janela.btnExportacao()->isEnabled());
        QTest::mouseClick(janela.cbAutomatico(), Qt::LeftButton, {},
                          QPoint(8, janela.cbAutomatico()->height() / 2));
        QVERIFY(!janela.cbAutomatico()->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(janela.btnExportacao()->isEnabled(), 10000);
        QCOMPARE(janela.btnExportacao()->text(), QStringLiteral("Exportar "));
        QTest::mouseClick(janela.btnExportacao(), Qt::LeftButton);
        QVERIFY(ciclos.wait(120000));
        QCOMPARE(ciclos.first().at(0).toBool(), true);

        // The two terminals that answer show this cycle's time, as the central
        // database stamped it; the one that does not keeps its old one.
        db::Connection c;
        c.defineParametros(test::parametrosServidor(central_));
        const QStringList depois = janela.painel()->textos();
        for (int i = 0; i < 2; ++i) {
            const QString esperado =
                c.executa(QStringLiteral("select to_char(datahoraexportacao, 'DD/MM/YYYY HH24:MI') "
                                         "from caixa where numerocaixa = :n"),
                          {{QStringLiteral("n"), QString::number(i + 1)}})
                    .texto(0, 0);
            QVERIFY(!esperado.isEmpty());
            const QString mostrado = ultimaExportacao(painelDo(depois, QString::number(i + 1)));
            QVERIFY2(mostrado.startsWith(esperado),
                     qPrintable(mostrado + QStringLiteral(" / ") + esperado));
        }
        QCOMPARE(ultimaExportacao(painelDo(depois, QStringLiteral("3"))), antigo);
        QVERIFY2(ui.alertas.empty(),
                 qPrintable(ui.alertas.empty() ? QString() : ui.alertas.front().texto));

        const QString artefatos = QStringLiteral(QV_ARTEFATOS_DIR);
        QVERIFY(QDir().mkpath(artefatos));
        const QString arquivo = artefatos + QStringLiteral("/janela-exportar.png");
        QVERIFY(janela.screen()->grabWindow(0).save(arquivo));
        qInfo("screenshot: %s", qPrintable(arquivo));

        janela.hide();
    }
};

} // namespace qv

QTEST_MAIN(qv::TestJanelaExportar)
#include "test_janela_exportar.moc"

// The screen capture offscreen: a 24-bit BMP of the virtual screen, its
// folder created; a path that cannot be written answers false.
#include "dialogs/CapturaTela.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>
#include <QtTest>

namespace qv {

class TestCapturaTela : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesTheVirtualScreenAs24BitBmp() {
        QWidget janela;
        janela.setGeometry(10, 10, 200, 100);
        QPalette p = janela.palette();
        p.setColor(QPalette::Window, QColor(102, 151, 216));
        janela.setPalette(p);
        janela.setAutoFillBackground(true);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));

        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("LOG/sub/_13-12-2026_10-15-03.bmp"));
        QVERIFY(capturaTelaBmp(caminho));

        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray cabecalho = arquivo.read(54);
        QCOMPARE(cabecalho.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(cabecalho.constData() + 28), quint16(24));
        const QRect area = QGuiApplication::primaryScreen()->virtualGeometry();
        const QImage lida(caminho);
        QCOMPARE(lida.size(), area.size());
        // What the screen showed is in the file, at the window's place.
        const QPoint dentro = janela.mapToGlobal(QPoint(50, 50)) - area.topLeft();
        QCOMPARE(lida.pixelColor(dentro), QColor(102, 151, 216));
    }

    void unwritablePathAnswersFalse() {
        QTemporaryDir pasta;
        // A file where the folder should be.
        QFile ocupa(pasta.filePath(QStringLiteral("LOG")));
        QVERIFY(ocupa.open(QIODevice::WriteOnly));
        ocupa.close();
        QVERIFY(!capturaTelaBmp(pasta.filePath(QStringLiteral("LOG/foto.bmp"))));
    }
};

} // namespace qv

QTEST_MAIN(qv::TestCapturaTela)
#include "test_capturatela.moc"

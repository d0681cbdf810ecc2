// The update download's status window, made and kept current on the window's
// thread while the start-up's update check downloads a package on the cycles'
// thread, from the update service on 127.0.0.1.
#include "support/RecordingUserInterface.h"
#include "support/ServidorHttpTeste.h"

#include "app/gui/ControleCiclos.h"
#include "dialogs/TFStatusAtualizacaoAPI.h"
#include "selfupdate/TArquivoInfo.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace qv {

namespace {

using test::ServidorHttpTeste;

TFStatusAtualizacaoAPI* janelaDeStatus() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* janela = dynamic_cast<TFStatusAtualizacaoAPI*>(w)) return janela;
    return nullptr;
}

// A program folder whose update service announces a newer program and an
// updater package at /pacote.zip; the folder holds no updater, so the start-up
// downloads the package. Nothing listens at the central database's address:
// the start-up's database steps fail at once.
struct AtualizacaoNaJanela {
    AtualizacaoNaJanela() {
        servidor.responde = [this](const ServidorHttpTeste::Pedido& pedido) {
            if (pedido.caminho == QLatin1String("/getversao")) {
                const QString projeto = pedido.consulta.queryItemValue(QStringLiteral("projeto"));
                const int versao = projeto == QLatin1String("QuorvanteAtualizacao") ? 63 : 9999;
                ServidorHttpTeste::Resposta r;
                r.corpo = QStringLiteral(R"({"projeto":"%1","versao":%2,"url":"%3/pacote.zip"})")
                              .arg(projeto)
                              .arg(versao)
                              .arg(servidor.endereco())
                              .toUtf8();
                return r;
            }
            if (pedido.caminho == QLatin1String("/pacote.zip")) return pacote;
            ServidorHttpTeste::Resposta ausente;
            ausente.status = 404;
            return ausente;
        };
    }
    bool prepara() {
        if (!pasta.isValid() || !servidor.inicia()) return false;
        QFile ini(pasta.filePath(QStringLiteral("arquivo.ini")));
        if (!ini.open(QIODevice::WriteOnly)) return false;
        ini.write(QStringLiteral("[bd]\nhost=127.0.0.9\nnome=nenhum\n[conexao]\ntempolimite=2\n"
                                 "[atualizacao]\nendereco=%1/\npacotehttp=SIM\n")
                      .arg(servidor.endereco())
                      .toUtf8());
        return true;
    }
    // Starts the start-up and waits for it to end.
    bool inicia(ControleCiclos& controle) {
        QSignalSpy inicio(&controle, &ControleCiclos::inicioTerminou);
        return controle.inicia() && inicio.wait(30000);
    }

    QTemporaryDir pasta;
    ServidorHttpTeste servidor;
    ServidorHttpTeste::Resposta pacote;
    RecordingUserInterface ui;
};

} // namespace

class TestStatusAtualizacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        // The program under test is this executable: it must carry its version block.
        QVERIFY(!TArquivoInfo(QCoreApplication::applicationFilePath()).GetInternalName().isEmpty());
    }

    void mostraOProgressoEFechaQuandoOPacoteChega() {
        AtualizacaoNaJanela t;
        QVERIFY(t.prepara());
        const int tamanho = 64 * 1024;
        t.pacote.corpo = QByteArray(tamanho, 'x'); // not a ZIP: its install fails quietly
        t.pacote.pedacos = 16;
        t.pacote.intervaloMs = 250;
        ControleCiclos controle(ProgramPaths(t.pasta.path()), t.ui);
        QVERIFY(t.inicia(controle));

        QTRY_VERIFY_WITH_TIMEOUT(janelaDeStatus() && janelaDeStatus()->isVisible(), 10000);
        TFStatusAtualizacaoAPI* janela = janelaDeStatus();
        QCOMPARE(janela->thread(), QApplication::instance()->thread());
        QCOMPARE(janela->ProgressBar1->maximum(), tamanho);
        // Part of the package in: the window up and saying how fast.
        QTRY_VERIFY_WITH_TIMEOUT(
            janela->ProgressBar1->value() > 0 && janela->ProgressBar1->value() < tamanho, 10000);
        QVERIFY(janela->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(
            janela->LbStatus->text().startsWith(QStringLiteral("Velocidade: ")), 2000);

        QTRY_VERIFY_WITH_TIMEOUT(!janela->isVisible(), 10000);
        QCOMPARE(janela->ProgressBar1->value(), tamanho);
        QCOMPARE(janelaDeStatus(), janela); // one window for the whole run
    }

    void falhaFicaNaTela() {
        AtualizacaoNaJanela t;
        QVERIFY(t.prepara());
        t.pacote.status = 404;
        t.pacote.corpo = "nada aqui";
        ControleCiclos controle(ProgramPaths(t.pasta.path()), t.ui);
        QVERIFY(t.inicia(controle));

        QTRY_COMPARE_WITH_TIMEOUT(janelaDeStatus() ? janelaDeStatus()->LbStatus->text() : QString(),
                                  QStringLiteral("Falha ao baixar a atualização."), 10000);
        QVERIFY(janelaDeStatus()->isVisible());
    }
};

} // namespace qv

QTEST_MAIN(qv::TestStatusAtualizacao)
#include "test_statusatualizacao.moc"

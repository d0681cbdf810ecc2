// The main window offscreen: the automatic mode's texts and timers driven by
// hand, the close gates, the single-instance refusal, and the start-up and a
// cycle on the cycles' thread against a real central database.
#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/FimDeSessao.h"
#include "app/gui/JanelaPrincipal.h"
#include "app/gui/PainelCaixas.h"
#include "app/gui/TFPrincipal.h"
#include "connections/TravaCentral.h"
#include "db/DbError.h"
#include "dialogs/TFSituacaoCaixa.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/SingleInstanceGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace qv {

namespace {

const QString kLegenda = QStringLiteral("Quorvante Importador / Exportador PDV Offline V.62");

// The real window and its cycles' thread over a folder of settings, with the
// person's answers recorded.
struct JanelaDeTeste {
    explicit JanelaDeTeste(const QString& pasta)
        : controle(ProgramPaths(pasta), ui), janela(controle, ui) {}
    // Shows the window and waits for its start-up to end.
    bool inicia() {
        janela.show();
        return inicio.wait(30000);
    }
    RecordingUserInterface ui;
    ControleCiclos controle;
    TFPrincipal janela;
    QSignalSpy inicio{&controle, &ControleCiclos::inicioTerminou};
    QSignalSpy ciclos{&controle, &ControleCiclos::cicloTerminou};
};

struct PastaVazia {
    QTemporaryDir pasta;
};

// A window whose start-up never ran: its folder holds no settings, so making
// it touches no database. The tests arm the automatic mode by hand.
struct JanelaSemBanco : PastaVazia, JanelaDeTeste {
    JanelaSemBanco() : JanelaDeTeste(pasta.path()) {}
};

// The window's answer to Windows ending the session, with its own log.
struct FimDeSessaoDeTeste {
    FimDeSessaoDeTeste(JanelaDeTeste& t, int esperaMs) : fim(t.controle, t.janela, log, esperaMs) {}
    // The log's entries, one "<message>" each.
    QStringList linhas() const {
        QFile arquivo(ProgramPaths(pasta.path()).arquivoLog());
        if (!arquivo.open(QIODevice::ReadOnly)) return {};
        QStringList linhas;
        for (const QString& linha : QString::fromLocal8Bit(arquivo.readAll()).split(u'\n'))
            if (linha.startsWith(QStringLiteral("FimDeSessao ")))
                linhas << linha.mid(linha.indexOf(u':', 31) + 1).trimmed();
        return linhas;
    }
    QTemporaryDir pasta;
    RelogioSistema relogio;
    LogArquivo log{ProgramPaths(pasta.path()), relogio, nullptr};
    FimDeSessao fim;
};

// Counts the paints of a widget.
class ContaPinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) ++pinturas;
        return false;
    }
};

} // namespace

class TestTFPrincipal : public QObject {
    Q_OBJECT

private:
    QString banco_;
    QTemporaryDir pasta_;

    // Another session holding the terminal list's table, which the start-up
    // and every cycle read.
    db::Connection travaCaixa() {
        db::Connection trava;
        trava.defineParametros(test::parametrosServidor(banco_));
        trava.abreTransacao();
        trava.executaSimples(QStringLiteral("lock table caixa in access exclusive mode"));
        return trava;
    }
    // Another copy of the program (another account, another PC) in the
    // middle of its own cycle on the same central database.
    std::unique_ptr<TravaCentral> outraCopiaEmCiclo() {
        auto trava = std::make_unique<TravaCentral>(test::parametrosServidor(banco_),
                                                    TravaCentral::Recurso::Ciclos);
        return trava->adquire({}) == TravaCentral::Resultado::Obtida ? std::move(trava) : nullptr;
    }
    static bool alguemEspera(db::Connection& trava) {
        const QString sql = QStringLiteral(
            "select count(*) from pg_locks where not granted and relation = 'caixa'::regclass");
        return trava.executaSimples(sql).valor(0, 0).toInt() == 1;
    }

    // Starts the window, then an automatic cycle whose statement waits on the
    // lock the returned session holds.
    db::Connection cicloPreso(JanelaDeTeste& t, bool& preso) {
        preso = t.inicia();
        db::Connection trava = travaCaixa();
        if (preso) {
            t.janela.aoTimer();
            preso = QTest::qWaitFor([&] { return alguemEspera(trava); }, 20000);
        }
        return trava;
    }

private Q_SLOTS:
    void initTestCase() {
        // Windows closed here must not end the test's own event loops.
        QApplication::setQuitOnLastWindowClosed(false);
        try {
            banco_ = test::criaBancoComEsquema(QStringLiteral("qvgui"));
        } catch (const db::DbError& e) {
            if (qgetenv("CI") == "true") QFAIL(e.what());
            QSKIP(e.what());
        }
        db::Connection c;
        c.defineParametros(test::parametrosServidor(banco_));
        c.executaSimples(
            QStringLiteral("insert into modeloserie (codmodeloserie, modelo) values (1, '65')"));
        // Terminals nobody answers for: each is skipped at once.
        for (int i = 1; i <= 8; ++i)
            c.executa(QStringLiteral("insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, "
                                     "codmodeloserie, nomedb)"
                                     " values (:c, :n, '127.0.0.9', true, 1, 'pdv')"),
                      {{QStringLiteral("c"), i}, {QStringLiteral("n"), QString::number(i)}});
        QFile ini(pasta_.filePath(QStringLiteral("arquivo.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        const auto p = test::parametrosServidor(banco_);
        ini.write(QStringLiteral("[bd]\nnome=%1\nhost=%2\n[dadosbanco]\nsenha=%3\nporta=%4\n["
                                 "conexao]\ntempolimite=2\n")
                      .arg(banco_, p.servidor, p.senha)
                      .arg(p.porta)
                      .toUtf8());
    }

    void cleanupTestCase() {
        if (!banco_.isEmpty()) test::apagaBanco(banco_);
    }

    void legendaDoAutomatico_data() {
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("sufixo");
        QTest::newRow("cinco minutos") << 300000 << "00:05:00";
        QTest::newRow("padrao do esquema") << 60000 << "00:01:00";
        QTest::newRow("minuto e meio") << 90000 << "00:01:30";
        QTest::newRow("uma hora") << 3600000 << "01:00:00";
        QTest::newRow("fracao de segundo truncada") << 1999 << "00:00:01";
        QTest::newRow("maior sem virar") << 65535000 << "18:12:15";
        QTest::newRow("vira em 65536 s") << 65536000 << "00:00:00";
        QTest::newRow("25 h 1 min 1 s vira") << 90061000 << "06:48:45";
    }

    void legendaDoAutomatico() {
        QFETCH(int, periodo);
        QFETCH(QString, sufixo);
        JanelaSemBanco j;
        j.janela.armaAutomatico(periodo);
        QCOMPARE(j.janela.cbAutomatico()->text(),
                 QStringLiteral("Envio / Recebimento Automático a cada ") + sufixo);
        QVERIFY(j.janela.windowTitle().startsWith(kLegenda + QStringLiteral(" - Início: ")));
        QVERIFY(j.janela.Timer().isActive());
        QCOMPARE(j.janela.Timer().interval(), periodo);
        QVERIFY(j.janela.lbTempo()->text().isEmpty());
        QVERIFY(!j.janela.btnExportacao()->isEnabled());
        QVERIFY(!j.janela.btnImportacao()->isEnabled());
    }

    void contagemRegressiva_data() {
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QStringList>("esperado");
        QStringList cincoMinutos;
        for (int s = 300; s >= 2; --s)
            cincoMinutos << QString::number(s);
        cincoMinutos << QStringLiteral("300") << QStringLiteral("299");
        QTest::newRow("300000") << 300000 << cincoMinutos;
        // 1.5 is still above 1, so it shows before the value starts again.
        QTest::newRow("2500") << 2500 << QStringList{"2,5", "1,5", "2,5", "1,5"};
        QTest::newRow("0") << 0 << QStringList{"0", "0", "0"};
    }

    void contagemRegressiva() {
        QFETCH(int, periodo);
        QFETCH(QStringList, esperado);
        JanelaSemBanco j;
        j.janela.armaAutomatico(periodo);
        QVERIFY(j.janela.tmTempo().isActive());
        QCOMPARE(j.janela.tmTempo().interval(), 1000);
        // A period of 0 is inert: no cycle ever starts.
        QCOMPARE(j.janela.Timer().isActive(), periodo > 0);
        QStringList visto;
        for (qsizetype i = 0; i < esperado.size(); ++i) {
            j.janela.aoTempo();
            visto << j.janela.lbTempo()->text().remove(
                QStringLiteral("Envio / Recebimento Automático "));
        }
        QCOMPARE(visto, esperado);
    }

    void caixaAutomaticoAlternaBotoesEContagem() {
        JanelaSemBanco j;
        TFPrincipal& w = j.janela;
        w.armaAutomatico(300000);
        for (int i = 0; i < 3; ++i)
            w.aoTempo();
        QCOMPARE(w.lbTempo()->text(), QStringLiteral("Envio / Recebimento Automático 298"));

        w.cbAutomatico()->click();
        QVERIFY(!w.cbAutomatico()->isChecked());
        QVERIFY(w.btnExportacao()->isEnabled());
        QVERIFY(w.btnImportacao()->isEnabled());
        QVERIFY(!w.tmTempo().isActive());
        QVERIFY(w.lbTempo()->text().isEmpty());
        // Unchecked, a tick of the cycle timer starts nothing and re-arms it.
        w.aoTimer();
        QVERIFY(!j.controle.ocupado());
        QVERIFY(w.Timer().isActive());
        const int restante = w.Timer().remainingTime();
        QTest::qWait(30);

        w.cbAutomatico()->click();
        QVERIFY(w.cbAutomatico()->isChecked());
        QVERIFY(!w.btnExportacao()->isEnabled());
        QVERIFY(!w.btnImportacao()->isEnabled());
        QVERIFY(w.tmTempo().isActive());
        QVERIFY(w.lbTempo()->text().isEmpty());
        w.aoTempo();
        QCOMPARE(w.lbTempo()->text(), QStringLiteral("Envio / Recebimento Automático 300"));
        // The cycle timer kept its own phase.
        QVERIFY(w.Timer().isActive());
        QVERIFY2(w.Timer().remainingTime() < restante,
                 qPrintable(QString::number(w.Timer().remainingTime())));
    }

    void portoesDeFechamento_data() {
        QTest::addColumn<QList<bool>>("alertas");
        QTest::addColumn<bool>("liberacao");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("nao na primeira") << QList<bool>{false} << true << 1 << false;
        QTest::newRow("nao na segunda") << QList<bool>{true, false} << true << 2 << false;
        QTest::newRow("liberacao negada") << QList<bool>{true, true} << false << 2 << false;
        QTest::newRow("tudo sim") << QList<bool>{true, true} << true << 2 << true;
    }

    void portoesDeFechamento() {
        QFETCH(QList<bool>, alertas);
        QFETCH(bool, liberacao);
        QFETCH(int, perguntas);
        QFETCH(bool, fecha);
        JanelaSemBanco j;
        j.ui.respostasAlerta.assign(alertas.begin(), alertas.end());
        j.ui.respostaAlerta = false;
        j.ui.respostaLiberacao = liberacao;
        j.janela.armaAutomatico(300000);

        QCOMPARE(j.janela.close(), fecha);
        QCOMPARE(int(j.ui.alertas.size()), perguntas);
        QCOMPARE(j.ui.alertas[0].texto, QStringLiteral("VOCÊ DESEJA FECHAR ESSE PROGRAMA?"));
        QCOMPARE(j.ui.alertas[0].tipo, TTipoAlerta::TASimNao);
        if (perguntas > 1) {
            QCOMPARE(j.ui.alertas[1].texto,
                     QStringLiteral("ATENÇÃO - FECHANDO ESSE PROGRAMA OS CAIXAS NÃO RECEBERÃO "
                                    "ATUALIZAÇÕES DE PRODUTOS, "
                                    "DESEJA REALMENTE FECHAR?"));
            QCOMPARE(j.ui.alertas[1].tipo, TTipoAlerta::TASimNao);
        }
        const bool pediuLiberacao = alertas.size() == 2 && alertas[1];
        QCOMPARE(j.ui.liberacoes.size(), size_t(pediuLiberacao ? 1 : 0));
        if (pediuLiberacao) {
            QCOMPARE(j.ui.liberacoes[0].operacao, QStringLiteral("Fechar"));
            QCOMPARE(j.ui.liberacoes[0].formulario, QStringLiteral("RevezezidiDAR"));
        }
        if (!fecha) {
            // Kept open with the timers untouched.
            QVERIFY(j.janela.Timer().isActive());
            QVERIFY(j.janela.tmTempo().isActive());
        }
    }

    void duploCliqueAbreSituacaoDoCaixa_data() {
        QTest::addColumn<int>("painel");
        QTest::addColumn<long long>("codcaixa");
        // Eight terminals with the cursor on the last: the grid shows 3 to 8.
        QTest::newRow("primeiro visivel") << 0 << 13LL;
        QTest::newRow("ultimo visivel") << 5 << 18LL;
    }

    void duploCliqueAbreSituacaoDoCaixa() {
        QFETCH(int, painel);
        QFETCH(long long, codcaixa);
        JanelaSemBanco j;
        ListaCaixasTela lista;
        for (int i = 1; i <= 8; ++i) {
            TRegistroCaixa r;
            r.codcaixa = 10 + i;
            r.numerocaixa = QString::number(i);
            lista.registros.push_back(r);
        }
        lista.posicao = 7;
        PainelCaixas* grade = j.janela.painel();
        grade->mostra(lista);
        // Laid out but not shown, so no start-up runs beside the test.
        j.janela.layout()->activate();
        const QPoint ponto(grade->width() / 2, painel * PainelCaixas::kAlturaPainel + 5);
        QTest::mouseDClick(grade->parentWidget(), Qt::LeftButton, {}, grade->mapToParent(ponto));
        const auto janelas = j.janela.findChildren<TFSituacaoCaixa*>();
        QCOMPARE(janelas.size(), 1);
        QCOMPARE(janelas[0]->codcaixa(), codcaixa);
    }

    void segundaInstanciaRecusada() {
        QTemporaryDir trava;
        const SingleInstanceGuard primeira(QString::fromLatin1(SingleInstanceGuard::kNomePadrao),
                                           trava.path());
        QVERIFY(!primeira.jaExiste());
        // Settings that point at a listener: any database step would knock.
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QTemporaryDir pasta;
        QFile ini(pasta.filePath(QStringLiteral("arquivo.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[bd]\nnome=x\nhost=127.0.0.1\n[dadosbanco]\nporta=%1\n")
                      .arg(servidor.serverPort())
                      .toUtf8());
        ini.close();

        QString mensagem;
        bool janelaCriada = false;
        QTimer responde;
        connect(&responde, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<TFPrincipal*>(w)) janelaCriada = true;
                if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible()) {
                    mensagem = caixa->text();
                    caixa->accept();
                }
            }
        });
        responde.start(20);
        const int saida = executaJanelaPrincipal(
            {QStringLiteral("QuorvanteRevezezidiDAR"), QStringLiteral("--pasta"), pasta.path()},
            trava.path());
        responde.stop();
        QCOMPARE(saida, 1);
        QCOMPARE(mensagem, QStringLiteral("QuorvanteRevezezidiDAR Já Está Sendo Executado!"));
        QVERIFY(!janelaCriada);
        QVERIFY(!servidor.waitForNewConnection(200));
        QVERIFY(!QFile::exists(pasta.filePath(QStringLiteral("QuorvanteRevezezidiDAR.log"))));
    }

    void inicioPreencheGradeELegenda() {
        JanelaDeTeste t(pasta_.path());
        QCOMPARE(t.janela.windowTitle(), kLegenda);
        QCOMPARE(t.janela.size(), QSize(713, 425));
        QVERIFY(t.inicia());
        QVERIFY2(t.ui.errosPadrao.isEmpty(), qPrintable(t.ui.errosPadrao.join('\n')));
        QVERIFY(!t.controle.ocupado());
        QVERIFY(t.janela.windowTitle().startsWith(kLegenda + QStringLiteral(" - Início: ")));
        // The schema's default period.
        QCOMPARE(t.janela.cbAutomatico()->text(),
                 QStringLiteral("Envio / Recebimento Automático a cada 00:01:00"));
        QVERIFY(t.janela.Timer().isActive());
        QVERIFY(t.janela.tmTempo().isActive());
        QVERIFY(!t.janela.btnExportacao()->isEnabled());
        const QStringList paineis = t.janela.painel()->textos();
        QCOMPARE(paineis.size(), PainelCaixas::kPaineisVisiveis);
        // The start-up walk leaves the grid on the last six of the eight terminals.
        QVERIFY2(paineis[0].startsWith(QStringLiteral("Nº Caixa : 3  IP:127.0.0.9")),
                 qPrintable(paineis[0]));
        QVERIFY2(paineis[5].startsWith(QStringLiteral("Nº Caixa : 8  IP:")),
                 qPrintable(paineis[5]));
        QVERIFY(paineis[0].contains(QStringLiteral("Última Exportação:")));
        QVERIFY(t.janela.lbStatus()->text().isEmpty());
        QVERIFY(!t.janela.painel()->isEnabled());
    }

    void tentaDeNovoAteOServidorResponder() {
        // Settings naming a central database that does not exist yet, as on a
        // machine that boots before its server.
        const QString nome =
            QStringLiteral("qvgui_tardio_%1").arg(QCoreApplication::applicationPid());
        // Dropped after the window and its connections are gone.
        const std::unique_ptr<const QString, void (*)(const QString*)> apaga(
            &nome, [](const QString* n) { test::apagaBanco(*n); });
        QTemporaryDir pasta;
        const auto p = test::parametrosServidor();
        QFile ini(pasta.filePath(QStringLiteral("arquivo.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[bd]\nnome=%1\nhost=%2\n[dadosbanco]\nsenha=%3\nporta=%4\n["
                                 "conexao]\ntempolimite=2\n")
                      .arg(nome, p.servidor, p.senha)
                      .arg(p.porta)
                      .toUtf8());
        ini.close();
        const QString log = ProgramPaths(pasta.path()).arquivoLog();
        const auto entradas = [&log] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly)
                       ? f.readAll().count(LogArquivo::separador().toLatin1())
                       : 0;
        };

        JanelaDeTeste t(pasta.path());
        QVERIFY(t.inicia());
        // The failure was shown once; the window stays usable and keeps trying.
        QVERIFY(!t.ui.alertas.empty() || !t.ui.errosPadrao.isEmpty());
        QCOMPARE(t.janela.windowTitle(), kLegenda);
        QVERIFY(t.janela.btnExportacao()->isEnabled());
        QVERIFY(t.janela.cbAutomatico()->isChecked());
        QVERIFY(t.janela.Timer().isActive());
        QCOMPARE(t.janela.Timer().interval(), TFPrincipal::kNovaTentativaMs);

        const size_t alertas = t.ui.alertas.size();
        const qsizetype erros = t.ui.errosPadrao.size();
        const qsizetype antes = entradas();
        t.janela.aoTimer();
        QVERIFY(t.ciclos.wait(30000));
        QCOMPARE(t.ciclos.last().at(0).toBool(), false);
        // A quiet try: nothing shown, one log entry.
        QCOMPARE(t.ui.alertas.size(), alertas);
        QCOMPARE(t.ui.errosPadrao.size(), erros);
        QCOMPARE(entradas(), antes + 1);
        QVERIFY(t.janela.Timer().isActive());
        QCOMPARE(t.janela.cbAutomatico()->text(), QStringLiteral("Envio / Recebimento Automático"));

        db::Connection admin;
        admin.defineParametros(p);
        admin.executaSimples(
            QStringLiteral("create database %1 template %2").arg(nome, test::bancoModelo()));
        t.janela.aoTimer();
        QVERIFY(t.ciclos.wait(60000));
        // The server answered: the start-up finished and a cycle ran to its end.
        QCOMPARE(t.ciclos.last().at(0).toBool(), true);
        QCOMPARE(t.janela.cbAutomatico()->text(),
                 QStringLiteral("Envio / Recebimento Automático a cada 00:01:00"));
        QVERIFY(t.janela.windowTitle().startsWith(kLegenda + QStringLiteral(" - Início: ")));
        QVERIFY(t.janela.tmTempo().isActive());
        QVERIFY(!t.janela.btnExportacao()->isEnabled());
        QCOMPARE(t.ui.alertas.size(), alertas);
    }

    void fecharDuranteOInicioEsperaSeuFim() {
        db::Connection trava = travaCaixa();
        JanelaDeTeste t(pasta_.path());
        t.janela.show();
        QVERIFY(QTest::qWaitFor([&] { return alguemEspera(trava); }, 20000));
        QVERIFY(!t.janela.close());
        QVERIFY(t.janela.isVisible());
        trava.confirmaTransacao();
        QVERIFY(QTest::qWaitFor([&] { return !t.janela.isVisible(); }, 30000));
        // Closed as soon as the start-up ended: no timer armed, no cycle started.
        QCOMPARE(t.inicio.count(), 1);
        QVERIFY(!t.janela.Timer().isActive());
        QVERIFY(!t.janela.tmTempo().isActive());
        QTest::qWait(100);
        QVERIFY(!t.controle.ocupado());
        QCOMPARE(t.ciclos.count(), 0);
    }

    void janelaVivaEnquantoCicloEsperaServidor() {
        JanelaDeTeste t(pasta_.path());
        QVERIFY(t.inicia());

        db::Connection trava = travaCaixa();
        t.janela.aoTimer();
        QVERIFY(t.controle.ocupado());
        QVERIFY(!t.janela.Timer().isActive());
        QVERIFY(!t.janela.tmTempo().isActive());
        QVERIFY(QTest::qWaitFor([&] { return alguemEspera(trava); }, 20000));

        // The window paints and answers while the cycle's statement waits.
        ContaPinturas contador;
        t.janela.installEventFilter(&contador);
        for (int i = 0; i < 5; ++i) {
            t.janela.update();
            QTest::qWait(50);
        }
        QVERIFY2(contador.pinturas >= 3, qPrintable(QString::number(contador.pinturas)));
        QVERIFY(alguemEspera(trava));

        // No second cycle beside it: buttons off, a tick or a click changes nothing.
        QVERIFY(!t.janela.btnExportacao()->isEnabled());
        QVERIFY(!t.janela.btnImportacao()->isEnabled());
        t.janela.aoTimer();
        t.janela.aoExportar();
        t.janela.aoImportar();
        QVERIFY(!t.controle.pedeCiclo(TipoCiclo::Exportacao));

        // Closing waits for the cycle's safe point with the window alive.
        QVERIFY(!t.janela.close());
        QVERIFY(t.janela.isVisible());
        QCOMPARE(t.janela.lbStatus()->text(),
                 QStringLiteral("Encerrando: aguardando o fim do ciclo..."));
        QCOMPARE(t.ciclos.count(), 0);
        trava.confirmaTransacao();
        QVERIFY(QTest::qWaitFor([&] { return !t.janela.isVisible(); }, 30000));
        QCOMPARE(t.ciclos.count(), 1);
        QVERIFY(!t.controle.ocupado());
    }

    void fecharDuranteInstalacaoEsperaSeuFim() {
        JanelaDeTeste t(pasta_.path());
        QVERIFY(t.inicia());
        // The cycles' thread has started to install a downloaded update package.
        emit t.controle.instalacaoAtualizacao(true);
        QVERIFY(!t.janela.close());
        QVERIFY(t.janela.isVisible());
        QCOMPARE(t.janela.lbStatus()->text(),
                 QStringLiteral("Encerrando: aguardando o fim da instalação da atualização..."));
        QVERIFY(!t.janela.Timer().isActive());
        QVERIFY(!t.janela.btnExportacao()->isEnabled());
        // Every file is in place: the window closes by itself.
        emit t.controle.instalacaoAtualizacao(false);
        QVERIFY(!t.janela.isVisible());
        QCOMPARE(t.ciclos.count(), 0);
    }

    void cicloPuladoEnquantoOutraCopiaTemATrava() {
        QTemporaryDir pasta;
        QVERIFY(QFile::copy(pasta_.filePath(QStringLiteral("arquivo.ini")),
                            pasta.filePath(QStringLiteral("arquivo.ini"))));
        QFile ini(pasta.filePath(QStringLiteral("arquivo.ini")));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("[ciclo]\nesperaTravaMs=300\n");
        ini.close();
        JanelaDeTeste t(pasta.path());
        QVERIFY(t.inicia());
        const auto outra = outraCopiaEmCiclo();
        QVERIFY(outra);

        t.janela.aoTimer();
        QVERIFY(t.ciclos.wait(30000));
        QCOMPARE(t.ciclos.last().at(0).toBool(), false);
        // The status line says why, and the automatic mode goes on as after any cycle.
        const QString esperado =
            QStringLiteral(
                "Outra cópia do programa está com um ciclo em andamento no banco central (") +
            TravaCentral::nomeSessao() + QStringLiteral(", ");
        QVERIFY2(t.janela.lbStatus()->text().startsWith(esperado),
                 qPrintable(t.janela.lbStatus()->text()));
        QVERIFY(t.janela.Timer().isActive());
        QVERIFY(t.janela.tmTempo().isActive());
        QVERIFY(!t.controle.ocupado());
    }

    void fecharEnquantoEsperaATravaNaoEsperaOPrazo() {
        // The default wait is a minute.
        JanelaDeTeste t(pasta_.path());
        QVERIFY(t.inicia());
        const auto outra = outraCopiaEmCiclo();
        QVERIFY(outra);
        t.janela.aoTimer();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return t.janela.lbStatus()->text().startsWith(
                    QStringLiteral("Aguardando o fim do ciclo de outra cópia"));
            },
            20000));
        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(!t.janela.close());
        QVERIFY(QTest::qWaitFor([&] { return !t.janela.isVisible(); }, 20000));
        QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(t.ciclos.count(), 1);
    }

    void fimDeSessaoParaOCicloNoProximoPontoSeguro() {
        JanelaDeTeste t(pasta_.path());
        bool preso = false;
        db::Connection trava = cicloPreso(t, preso);
        QVERIFY(preso);
        FimDeSessaoDeTeste sessao(t, 30000);
        // The cycle's statement gets its answer a moment after Windows asks.
        QTimer::singleShot(300, [&trava] { trava.confirmaTransacao(); });
        QElapsedTimer espera;
        espera.start();
        sessao.fim.trata(EventoSessao::Terminando, QStringLiteral("saída do usuário do Windows"));

        // Back once the cycle stopped, long before the bound, and stopped
        // early: it did not go on to its end.
        QVERIFY2(espera.elapsed() < 20000, qPrintable(QString::number(espera.elapsed())));
        QVERIFY(!t.controle.ocupado());
        QCOMPARE(t.ciclos.count(), 1);
        QCOMPARE(t.ciclos.last().at(0).toBool(), false);
        // Nothing starts again before the session ends.
        QVERIFY(!t.janela.Timer().isActive());
        QVERIFY(!t.janela.tmTempo().isActive());
        t.janela.aoTimer();
        t.janela.aoImportar();
        QVERIFY(!t.controle.ocupado());

        sessao.fim.trata(EventoSessao::Termina, QStringLiteral("saída do usuário do Windows"));
        QCOMPARE(
            sessao.linhas(),
            (QStringList{
                QStringLiteral(
                    "Sessão do Windows encerrando (saída do usuário do Windows); o ciclo em "
                    "andamento para no próximo ponto seguro."),
                QStringLiteral("O ciclo parou antes do fim da sessão."),
                QStringLiteral("Sessão do Windows encerrada (saída do usuário do Windows).")}));
        // The window closes without its questions: nobody is there to answer.
        const auto alertas = t.ui.alertas.size();
        QVERIFY(t.janela.close());
        QCOMPARE(t.ui.alertas.size(), alertas);
    }

    void fimDeSessaoNaoEsperaAlemDoPrazo() {
        JanelaDeTeste t(pasta_.path());
        bool preso = false;
        db::Connection trava = cicloPreso(t, preso);
        QVERIFY(preso);
        FimDeSessaoDeTeste sessao(t, 500);
        QElapsedTimer espera;
        espera.start();
        sessao.fim.trata(EventoSessao::Terminando,
                         QStringLiteral("desligamento ou reinício do Windows"));
        // The statement still waits; the session's end is not held past the bound.
        QVERIFY2(espera.elapsed() >= 450 && espera.elapsed() < 3000,
                 qPrintable(QString::number(espera.elapsed())));
        QVERIFY(t.controle.ocupado());
        QCOMPARE(
            sessao.linhas().value(1),
            QStringLiteral("O ciclo não parou em 0,5 s; a sessão não foi retida por mais tempo."));

        // Someone cancelled the end: the cycle's end re-arms the automatic mode.
        sessao.fim.trata(EventoSessao::Continua, QString());
        QCOMPARE(sessao.linhas().value(2),
                 QStringLiteral(
                     "O encerramento da sessão do Windows foi cancelado; o programa continua."));
        trava.confirmaTransacao();
        QVERIFY(t.ciclos.wait(30000));
        QVERIFY(t.janela.Timer().isActive());
        QVERIFY(t.janela.tmTempo().isActive());
    }
};

} // namespace qv

QTEST_MAIN(qv::TestTFPrincipal)
#include "test_tfprincipal.moc"

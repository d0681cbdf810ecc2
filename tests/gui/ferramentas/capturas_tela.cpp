// Screenshots of the program's windows for a person to compare with what the
// windows should look like: the main window after a real start-up against a
// throw-away central database, each kind of alert, the authorization window,
// the standard error box and a terminal's situation window. Run it on an X
// screen with a window manager (scripts/capturas-tela.sh does that); it saves
// PNG files of the whole screen into the folder given as its argument.
#include "support/TestDatabase.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/PainelCaixas.h"
#include "app/gui/TFPrincipal.h"
#include "connections/EstadoCaixas.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace qv {
namespace {

// Spins a local event loop instead of sleeping, so timers, repaints and window-manager events keep
// being handled during the wait.
void espera(int ms) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Grabs window 0, which is the whole primary screen rather than one window, so frames and dialogs
// all come out in the PNG; it prints "salvo" or "FALHOU" with the path and returns whether the
// save worked.
bool fotografa(const QString& pasta, const QString& nome) {
    espera(700); // the window manager maps and frames the window
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".png"));
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(arquivo);
    std::printf("%s %s\n", ok ? "salvo" : "FALHOU", qPrintable(arquivo));
    return ok;
}

// Photographs whatever modal window `abre` shows, then closes it with Esc.
bool fotografaModal(const QString& pasta, const QString& nome, const std::function<void()>& abre) {
    // The timer has to be armed before `abre` runs, because `abre` blocks inside the modal
    // window's own event loop. The single shot fires inside that loop after 100 ms and takes the
    // picture, which itself waits 700 ms in a nested loop. It then sends Esc to the modal window,
    // and that is what lets `abre` return.
    bool ok = false;
    QTimer::singleShot(100, [&] {
        ok = fotografa(pasta, nome);
        // With no modal window active, nothing is pressed and only the screen as it stands is
        // saved.
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    abre();
    return ok;
}

// Seeds the throw-away database with one series model, eight offline terminals and three
// employees, so the main window has a full grid to draw.
void preparaBanco(const QString& banco) {
    db::Connection c;
    c.defineParametros(test::parametrosServidor(banco));
    c.executaSimples(
        QStringLiteral("insert into modeloserie (codmodeloserie, modelo) values (1, '65')"));
    // Terminal i was exported i minutes ago and imported 2·i minutes ago, so each panel shows
    // different times; terminal 3, for example, shows an export 3 minutes back and an import 6
    // minutes back. Every terminal gets the same address, 127.0.0.9.
    for (int i = 1; i <= 8; ++i)
        c.executa(
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb,"
                " datahoraexportacao, datahoraimportacao) values (:c, :n, :ip, true, 1, 'pdv',"
                " now() - make_interval(mins => :c), now() - make_interval(mins => 2 * :c))"),
            {{QStringLiteral("c"), i},
             {QStringLiteral("n"), QString::number(i)},
             {QStringLiteral("ip"), QStringLiteral("127.0.0.%1").arg(9)}});
    // Two of the three employees are administrators, which gives the authorization window more
    // than one name to offer.
    c.executaSimples(QStringLiteral(
        "insert into funcionario (codfuncionario, nome, senha, administrador, inativo) values "
        "(5, 'GERENTE LOJA', 'x', true, false), (6, 'SUPERVISOR CAIXA', 'y', true, false), "
        "(7, 'OPERADOR', 'z', false, false)"));
}

// A terminal's record as the cycles would leave it after a troubled export.
void preencheSituacao(EstadoCaixas& estado) {
    // The calls follow the order a cycle makes them for terminal 3: an import opened, 2 pending
    // sales and the import closed as successful, then an export opened, an error on "produto", two
    // pending counts, and the export closed as failed.
    estado.inicioImportacao(3, QStringLiteral("3"));
    estado.vendasPendentes(3, 2);
    estado.fimImportacao(3, true);
    estado.inicioExportacao(3, QStringLiteral("3"));
    estado.erroExportacao(3, QStringLiteral("produto"),
                          QStringLiteral("ERROR: value too long for type character varying(120)"));
    estado.pendentesExportacao(3, QStringLiteral("offline_produto"), 41);
    estado.pendentesExportacao(3, QStringLiteral("offline_codigobarras"), 7);
    estado.fimExportacao(3, false);
}

// Returns 1 when the ini file cannot be written or any picture fails to save, and 0 otherwise.
int executa(const QString& saida) {
    QDir().mkpath(saida);
    const QString banco = test::criaBancoComEsquema(QStringLiteral("qvcaptura"));
    preparaBanco(banco);
    QTemporaryDir pasta;
    const auto p = test::parametrosServidor(banco);
    QFile ini(pasta.filePath(QStringLiteral("arquivo.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    // The four-argument arg fills %1 to %4 with the name, host, user and password. The second arg
    // then fills %5, the lowest placeholder left, with the numeric port.
    ini.write(QStringLiteral("[bd]\nnome=%1\nhost=%2\n[dadosbanco]\nlogin=%3\nsenha=%4\nporta=%5\n["
                             "conexao]\ntempolimite=2\n")
                  .arg(banco, p.servidor, p.usuario, p.senha)
                  .arg(p.porta)
                  .toUtf8());
    ini.close();

    // Counts the pictures that failed to save. The block that follows makes the window, the
    // controller and the interface go out of scope before the database is dropped.
    int falhas = 0;
    {
        const ProgramPaths caminhos(pasta.path());
        GuiUserInterface ui(caminhos);
        ControleCiclos controle(caminhos, ui);
        // This connection is made before the window exists, and Qt calls slots in the order they
        // were connected. The interface therefore receives the central settings before any slot
        // the window connects.
        QObject::connect(
            &controle, &ControleCiclos::inicioTerminou, &controle,
            [&ui](const ResumoInicio& r) { ui.defineCentral(r.central, r.naoExibirInativos); });
        TFPrincipal janela(controle, ui);
        ui.ligaJanela(&janela);
        // Connected before show(), so a start-up that finishes quickly cannot emit the signal
        // before anyone is waiting for it.
        QEventLoop inicio;
        QObject::connect(&controle, &ControleCiclos::inicioTerminou, &inicio, &QEventLoop::quit);
        janela.show();
        inicio.exec();
        // What a cycle in progress shows.
        janela.lbStatus()->setText(QStringLiteral("Exportando Produto"));
        janela.pbPrincipal()->setMaximum(8);
        janela.pbPrincipal()->setValue(3);
        janela.aoTempo();
        falhas += !fotografa(saida, QStringLiteral("01-janela-principal"));
        // Cleared so the pictures taken after this one do not carry the fake progress.
        janela.lbStatus()->clear();
        janela.pbPrincipal()->setValue(0);

        // Each alert kind is shown in turn and closed with Esc by fotografaModal before the next
        // one opens.
        falhas += !fotografaModal(saida, QStringLiteral("02-alerta-sim-nao"), [&] {
            ui.MostraAlerta(QStringLiteral("VOCÊ DESEJA FECHAR ESSE PROGRAMA?"),
                            TTipoAlerta::TASimNao);
        });
        falhas += !fotografaModal(saida, QStringLiteral("03-alerta-pressione-esc"), [&] {
            ui.MostraAlerta(
                QStringLiteral("Não foi possível estabelecer conexão com o Banco de dados!"),
                TTipoAlerta::TAPressioneESC);
        });
        falhas += !fotografaModal(saida, QStringLiteral("04-alerta-confirma-cancela"), [&] {
            ui.MostraAlerta(QStringLiteral("Confirma a operação?"), TTipoAlerta::TAConfirmaCancela);
        });
        falhas += !fotografaModal(saida, QStringLiteral("05-alerta-nao-sim"), [&] {
            ui.MostraAlerta(
                QStringLiteral(
                    "ATENÇÃO - FECHANDO ESSE PROGRAMA OS CAIXAS NÃO RECEBERÃO ATUALIZAÇÕES DE "
                    "PRODUTOS, DESEJA REALMENTE FECHAR?"),
                TTipoAlerta::TANaoSim);
        });
        falhas += !fotografaModal(saida, QStringLiteral("06-alerta-personalizado"), [&] {
            ui.MostraAlerta(QStringLiteral("Quantidade acima do limite."),
                            TTipoAlerta::TAPersonalizado, QStringLiteral("Voltar"),
                            QStringLiteral("Continuar"));
        });
        falhas += !fotografaModal(saida, QStringLiteral("07-liberacao-administrador"), [&] {
            ui.SolicitaLiberacao(QStringLiteral("Fechar"), QStringLiteral("RevezezidiDAR"));
        });
        falhas += !fotografaModal(saida, QStringLiteral("08-erro-padrao"), [&] {
            ui.MostraErroPadrao(QStringLiteral("relation \"caixa\" does not exist"));
        });

        // The situation window, opened the way a person does: a double-click
        // on the terminal's panel.
        preencheSituacao(controle.estadoCaixas());
        // Probes the centre of each visible panel slot to find the one showing terminal 3. The
        // double-click goes to the panel's parent at the mapped point, the same way a real click
        // would reach it.
        PainelCaixas* painel = janela.painel();
        for (int i = 0; i < PainelCaixas::kPaineisVisiveis; ++i) {
            const QPoint centro(painel->width() / 2,
                                i * PainelCaixas::kAlturaPainel + PainelCaixas::kAlturaPainel / 2);
            if (painel->codcaixaEm(centro) != 3) continue;
            QWidget* fundo = painel->parentWidget();
            QTest::mouseDClick(fundo, Qt::LeftButton, {}, painel->mapTo(fundo, centro));
        }
        falhas += !fotografa(saida, QStringLiteral("09-situacao-caixa"));
        // The close gates are not passed here: the window just goes.
        QObject::disconnect(&controle, nullptr, &janela, nullptr);
    }
    test::apagaBanco(banco);
    return falhas == 0 ? 0 : 1;
}

} // namespace
} // namespace qv

// The application object is created before the argument check. A wrong argument count exits with
// 2, otherwise the exit code is executa's 0 or 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s PASTA_DE_SAIDA\n", argv[0]);
        return 2;
    }
    return qv::executa(QString::fromLocal8Bit(argv[1]));
}

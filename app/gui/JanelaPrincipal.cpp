/*
 * Runs the whole GUI session on this stack frame: it reads the program paths from the arguments
 * and takes the single-instance lock. It then builds the UI, the cycle control and the main
 * window, and wires them to each other and to session-end notices before entering the event loop.
 * Every object here lives until QApplication::exec returns, so the references and connections
 * between them hold for the whole loop.
 */
#include "app/gui/JanelaPrincipal.h"

#include "app/gui/ControleCiclos.h"
#include "app/gui/FimDeSessao.h"
#include "app/gui/GuiUserInterface.h"
#include "app/gui/TFPrincipal.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/FimSessao.h"
#include "platform/ProgramPaths.h"
#include "platform/SingleInstanceGuard.h"

#include <QApplication>
#include <QMessageBox>

namespace qv {

int executaJanelaPrincipal(const QStringList& argumentos, const QString& pastaTrava) {
    const ProgramPaths caminhos = ProgramPaths::daLinhaDeComando(argumentos);
    // A non-empty pastaTrava argument wins; otherwise the lock folder comes from the command-line
    // paths.
    const SingleInstanceGuard guarda(QString::fromLatin1(SingleInstanceGuard::kNomePadrao),
                                     pastaTrava.isEmpty() ? caminhos.pastaTrava() : pastaTrava);
    // Checked before any other object is built, so a second copy creates nothing.
    if (guarda.jaExiste()) {
        QMessageBox::warning(nullptr, QStringLiteral("QuorvanteRevezezidiDAR"),
                             SingleInstanceGuard::mensagemJaExecutando());
        return 1;
    }
    GuiUserInterface ui(caminhos);
    ControleCiclos controle(caminhos, ui);
    // controle is the connection's context, and ui, captured by reference, stays on this frame
    // until exec returns.
    QObject::connect(&controle, &ControleCiclos::inicioTerminou, &controle,
                     [&ui](const ResumoInicio& resumo) {
                         ui.defineCentral(resumo.central, resumo.naoExibirInativos);
                     });
    TFPrincipal janela(controle, ui);
    ui.ligaJanela(&janela);
    // Windows ending the session: heard ahead of the window system's own handling.
    const RelogioSistema relogio;
    LogArquivo log(caminhos, relogio, nullptr);
    FimDeSessao fimDeSessao(controle, janela, log);
    FiltroFimSessao filtro;
    QObject::connect(&filtro, &FiltroFimSessao::aviso, &fimDeSessao, &FimDeSessao::trata);
    QApplication::instance()->installNativeEventFilter(&filtro);
    janela.show();
    return QApplication::exec();
}

} // namespace qv

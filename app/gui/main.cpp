// The window program: the main window, or a run when the command line asks
// for one.
#include "app/LinhaDeComando.h"
#include "app/gui/JanelaPrincipal.h"
#include "platform/ArgumentosProcesso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#ifdef Q_OS_WIN
#include "platform/ConsoleWindows.h"
#endif

int main(int argc, char** argv) {
    const QStringList argumentos = qv::argumentosDoProcesso(argc, argv);
    const bool linhaDeComando = qv::ehLinhaDeComando(argumentos);
#ifdef Q_OS_WIN
    // Windows opens no console beside this executable: a run started from a
    // batch file prints into the console of whoever started it.
    const qv::SituacaoConsole situacao{qv::PapelExecutavel::Janela, linhaDeComando,
                                       qv::saidaPadraoHerdada()};
    if (qv::escolheAcaoConsole(situacao) == qv::AcaoConsole::AnexaConsolePai) qv::anexaConsolePai();
#endif
    // Read before any window system is touched: the help, a wrong command line
    // and the runs answer on a machine without a display.
    if (linhaDeComando) {
        QCoreApplication app(argc, argv);
        return qv::executaLinhaDeComando(argumentos);
    }
    QApplication app(argc, argv);
    return qv::executaJanelaPrincipal(argumentos);
}

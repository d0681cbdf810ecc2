#include "app/LinhaDeComando.h"
#include "platform/ArgumentosProcesso.h"

#include <QCoreApplication>
#include <QStringList>

#ifdef QV_COM_JANELA
#include "app/gui/JanelaPrincipal.h"

#include <QApplication>
#endif

// Windows: the window executable and its console twin meet the console here.
#if defined(Q_OS_WIN) && (defined(QV_COM_JANELA) || defined(QV_GEMEO_CONSOLE))
#define QV_CONSOLE_WINDOWS
#include "platform/ConsoleWindows.h"

#include <QProcess>

#include <cstdio>

namespace {

#ifdef QV_GEMEO_CONSOLE
constexpr qv::PapelExecutavel kPapel = qv::PapelExecutavel::GemeoConsole;
#else
constexpr qv::PapelExecutavel kPapel = qv::PapelExecutavel::Janela;
#endif

// The twin asked for the window: the window executable beside it opens it.
int entregaAJanela(const QStringList& argumentos) {
    const QString janela = qv::executavelJanela(QCoreApplication::applicationFilePath());
    if (!janela.isEmpty() && QProcess::startDetached(janela, argumentos.mid(1))) return 0;
    std::fprintf(stderr, "Não foi possível abrir a janela (%s).\n", qPrintable(janela));
    return 1;
}

} // namespace
#endif

int main(int argc, char** argv) {
    const QStringList argumentos = qv::argumentosDoProcesso(argc, argv);
    const bool linhaDeComando = qv::ehLinhaDeComando(argumentos);
#ifdef QV_CONSOLE_WINDOWS
    switch (qv::escolheAcaoConsole({kPapel, linhaDeComando, qv::saidaPadraoHerdada()})) {
    case qv::AcaoConsole::AnexaConsolePai:
        qv::anexaConsolePai();
        break;
    case qv::AcaoConsole::EntregaAJanela: {
        QCoreApplication app(argc, argv);
        return entregaAJanela(argumentos);
    }
    case qv::AcaoConsole::Nenhuma:
        break;
    }
#endif
    // Read before any window system is touched: the help, a wrong command line
    // and the runs answer on a machine without a display.
    if (linhaDeComando) {
        QCoreApplication app(argc, argv);
        return qv::executaLinhaDeComando(argumentos);
    }
#ifdef QV_COM_JANELA
    QApplication app(argc, argv);
    return qv::executaJanelaPrincipal(argumentos);
#else
    return qv::executaLinhaDeComando(argumentos);
#endif
}

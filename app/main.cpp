// The command-line program: the whole program of a build without the window
// and, on Windows, the console twin of the window executable.
#include "app/LinhaDeComando.h"
#include "platform/ArgumentosProcesso.h"

#include <QCoreApplication>
#include <QStringList>

#if defined(Q_OS_WIN) && defined(QV_GEMEO_CONSOLE)
#define QV_ENTREGA_A_JANELA
#include "platform/ConsoleWindows.h"

#include <QProcess>

#include <cstdio>

namespace {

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
    QCoreApplication app(argc, argv);
#ifdef QV_ENTREGA_A_JANELA
    const qv::SituacaoConsole situacao{qv::PapelExecutavel::GemeoConsole,
                                       qv::ehLinhaDeComando(argumentos), false};
    if (qv::escolheAcaoConsole(situacao) == qv::AcaoConsole::EntregaAJanela)
        return entregaAJanela(argumentos);
#endif
    return qv::executaLinhaDeComando(argumentos);
}

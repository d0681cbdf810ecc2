#include "selfupdate/ExecutaPrograma.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace qv {

namespace {

#ifdef Q_OS_WIN
WORD mostraJanela(ModoJanela modo)
{
    switch (modo) {
    case ModoJanela::Oculta: return SW_HIDE;
    case ModoJanela::Minimizada: return SW_SHOWMINIMIZED;
    case ModoJanela::Maximizada: return SW_SHOWMAXIMIZED;
    case ModoJanela::Normal: break;
    }
    return SW_SHOWNORMAL;
}
#endif

// The parameters reach the program as written on Windows, where each program
// splits its own command line; elsewhere they are split as a shell would.
void preparaProcesso(QProcess& processo, const QString& arquivo, const QString& parametros,
                     [[maybe_unused]] bool novoConsole, [[maybe_unused]] ModoJanela modo)
{
    processo.setProgram(arquivo);
#ifdef Q_OS_WIN
    processo.setNativeArguments(parametros);
    processo.setCreateProcessArgumentsModifier(
        [novoConsole, modo](QProcess::CreateProcessArguments* argumentos) {
            argumentos->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            argumentos->startupInfo->wShowWindow = mostraJanela(modo);
            if (novoConsole)
                argumentos->flags |= CREATE_NEW_CONSOLE;
        });
#else
    processo.setArguments(QProcess::splitCommand(parametros));
#endif
}

} // namespace

bool ExecutaPrograma(const QString& arquivo, const QString& parametros, bool espera,
                     ModoJanela modo)
{
    QProcess processo;
    preparaProcesso(processo, arquivo, parametros, espera, modo);
    if (!espera)
        return processo.startDetached();
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start();
    if (!processo.waitForStarted(-1))
        return false;
    processo.waitForFinished(-1);
    return true;
}

} // namespace qv

#include "selfupdate/ExecutaPrograma.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>

#include <objbase.h>
#include <qt_windows.h>
#include <shellapi.h>

#include <string>
#endif

namespace qv {

namespace {

#ifdef Q_OS_WIN
WORD mostraJanela(ModoJanela modo) {
    switch (modo) {
    case ModoJanela::Oculta:
        return SW_HIDE;
    case ModoJanela::Minimizada:
        return SW_SHOWMINIMIZED;
    case ModoJanela::Maximizada:
        return SW_SHOWMAXIMIZED;
    case ModoJanela::Normal:
        break;
    }
    return SW_SHOWNORMAL;
}

// The shell's "open" verb: the manifest of the program decides whether it
// asks for elevation, which CreateProcess would refuse outright.
ProgramaIniciado abrePeloShell(const QString& arquivo, const QString& parametros, ModoJanela modo) {
    // The shell may hand the call to COM extensions; this thread may be any.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring arquivoW = QDir::toNativeSeparators(arquivo).toStdWString();
    const std::wstring parametrosW = parametros.toStdWString();
    const std::wstring pastaW =
        QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath()).toStdWString();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // No message box of the shell's own: the failure is reported to the caller.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = arquivoW.c_str();
    info.lpParameters = parametrosW.empty() ? nullptr : parametrosW.c_str();
    info.lpDirectory = pastaW.c_str();
    info.nShow = mostraJanela(modo);
    ProgramaIniciado r;
    r.iniciado = ShellExecuteExW(&info) != FALSE;
    if (!r.iniciado) r.erro = qt_error_string(static_cast<int>(GetLastError()));
    if (SUCCEEDED(com)) CoUninitialize();
    return r;
}
#endif

// The parameters reach the program as written on Windows, where each program
// splits its own command line; elsewhere they are split as a shell would.
void preparaProcesso(QProcess& processo, const QString& arquivo, const QString& parametros,
                     [[maybe_unused]] ModoJanela modo) {
    processo.setProgram(arquivo);
#ifdef Q_OS_WIN
    processo.setNativeArguments(parametros);
    processo.setCreateProcessArgumentsModifier(
        [modo](QProcess::CreateProcessArguments* argumentos) {
            argumentos->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            argumentos->startupInfo->wShowWindow = mostraJanela(modo);
            argumentos->flags |= CREATE_NEW_CONSOLE;
        });
#else
    processo.setArguments(QProcess::splitCommand(parametros));
#endif
}

ProgramaIniciado falhou(const QProcess& processo) {
    return {false, processo.errorString()};
}

} // namespace

ProgramaIniciado ExecutaPrograma(const QString& arquivo, const QString& parametros, bool espera,
                                 ModoJanela modo) {
    if (!espera) {
#ifdef Q_OS_WIN
        return abrePeloShell(arquivo, parametros, modo);
#else
        QProcess processo;
        preparaProcesso(processo, arquivo, parametros, modo);
        return processo.startDetached() ? ProgramaIniciado{true, {}} : falhou(processo);
#endif
    }
    QProcess processo;
    preparaProcesso(processo, arquivo, parametros, modo);
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start();
    if (!processo.waitForStarted(-1)) return falhou(processo);
    processo.waitForFinished(-1);
    return {true, {}};
}

} // namespace qv

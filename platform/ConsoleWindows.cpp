#include "platform/ConsoleWindows.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <cstdio>
#endif

namespace qv {

AcaoConsole escolheAcaoConsole(const SituacaoConsole& situacao) {
    if (situacao.papel == PapelExecutavel::GemeoConsole)
        return situacao.linhaDeComando ? AcaoConsole::Nenhuma : AcaoConsole::EntregaAJanela;
    // The window itself never attaches: the console's closing would end the
    // program past its close gates. Handed-over handles already work.
    if (!situacao.linhaDeComando || situacao.saidaHerdada) return AcaoConsole::Nenhuma;
    return AcaoConsole::AnexaConsolePai;
}

QString executavelJanela(const QString& gemeo) {
    const QFileInfo info(gemeo);
    const QString janela = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".exe");
    return info.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                 : janela;
}

#ifdef Q_OS_WIN

bool saidaPadraoHerdada() {
    const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
    if (saida == nullptr || saida == INVALID_HANDLE_VALUE) return false;
    const DWORD tipo = GetFileType(saida);
    return tipo == FILE_TYPE_DISK || tipo == FILE_TYPE_PIPE;
}

bool anexaConsolePai() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    // The C runtime of a GUI program started with no streams: open them anew.
    std::FILE* descartado = nullptr;
    freopen_s(&descartado, "CONOUT$", "w", stdout);
    freopen_s(&descartado, "CONOUT$", "w", stderr);
    // The prompt was printed before this program's first line.
    std::fputs("\n", stdout);
    std::fflush(stdout);
    return true;
}

#else

bool saidaPadraoHerdada() {
    return false;
}
bool anexaConsolePai() {
    return false;
}

#endif

} // namespace qv

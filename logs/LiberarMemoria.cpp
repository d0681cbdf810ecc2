/*
 * Gives freed memory back to the operating system between cycles and turns any failure into a log
 * entry instead of an exception. On Windows the working set is trimmed, and with glibc the heap is
 * trimmed; on other platforms devolveMemoriaAoSistema does nothing.
 */
#include "logs/LiberarMemoria.h"

#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qv {

void devolveMemoriaAoSistema() {
#if defined(Q_OS_WIN)
    // Minimum and maximum both -1: the smallest working set the system allows.
    if (!SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                                  static_cast<SIZE_T>(-1))) {
        // The error code is read at once, before any later call can replace it.
        const DWORD codigo = GetLastError();
        throw std::runtime_error(QStringLiteral("Erro do sistema. Código: %1.\r\n%2")
                                     .arg(codigo)
                                     .arg(qt_error_string(static_cast<int>(codigo)))
                                     .toStdString());
    }
#elif defined(__GLIBC__)
    // Returns whether anything was released; it has no failure to report.
    malloc_trim(0);
#endif
}

void LiberarMemoria(LogArquivo& log, UserInterface& ui) {
    LiberarMemoria(log, ui, devolveMemoriaAoSistema);
}

void LiberarMemoria(LogArquivo& log, UserInterface& ui,
                    const std::function<void()>& devolveMemoria) {
    std::optional<QString> erro;
    // Exceptions of every type are caught, so giving memory back never stops the cycle;
    // ProcessaMensagens runs whether or not something was logged.
    try {
        devolveMemoria();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    } catch (...) {
        erro = QStringLiteral("Erro desconhecido ao liberar memória");
    }

    if (erro)
        log.GravaLogErro(QStringLiteral("Funcoes"), QString(), QStringLiteral("LiberarMemoria"),
                         *erro, true, false);
    ui.ProcessaMensagens();
}

} // namespace qv

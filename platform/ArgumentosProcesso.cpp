/*
 * Builds the command line as a QStringList. On Windows it comes from the wide command line split
 * by CommandLineToArgvW, and elsewhere from argv; null entries are skipped.
 */
#include "platform/ArgumentosProcesso.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace qv {

QStringList deArgumentosLargos(int quantidade, const wchar_t* const* argumentos) {
    QStringList lista;
    for (int i = 0; i < quantidade && argumentos != nullptr; ++i) {
        if (argumentos[i] != nullptr) lista.append(QString::fromWCharArray(argumentos[i]));
    }
    return lista;
}

QStringList argumentosDoProcesso(int argc, const char* const* argv) {
#ifdef Q_OS_WIN
    int quantidade = 0;
    if (wchar_t** largos = CommandLineToArgvW(GetCommandLineW(), &quantidade)) {
        QStringList lista = deArgumentosLargos(quantidade, largos);
        // The array from CommandLineToArgvW is freed with LocalFree once its strings are copied
        // into QStrings.
        LocalFree(largos);
        return lista;
    }
#endif
    // Also reached on Windows when CommandLineToArgvW fails.
    QStringList lista;
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr) lista.append(QString::fromLocal8Bit(argv[i]));
    }
    return lista;
}

} // namespace qv

#pragma once

#include <QStringList>

namespace qv {

// The process's command line, program name first, as main() should read it.
// On Windows it is the system's own UTF-16 command line, split as the C
// runtime splits it: argv there holds the ANSI code page, which cannot carry
// every folder name (a --pasta with letters outside it arrives as "?").
// Elsewhere argv, decoded from the locale's encoding.
QStringList argumentosDoProcesso(int argc, const char* const* argv);

// The part every platform shares: wide-character arguments (UTF-16 on
// Windows, UTF-32 elsewhere) to text.
QStringList deArgumentosLargos(int quantidade, const wchar_t* const* argumentos);

} // namespace qv

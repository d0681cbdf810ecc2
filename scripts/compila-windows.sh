#!/usr/bin/env bash
# Compiles, in syntax-only mode, every source with Windows-only code with the
# MinGW-w64 cross compiler against this machine's Qt and libpq headers: there
# is no Qt or libpq built for Windows here, so nothing is linked, but every
# Windows branch is parsed, type-checked and held to our warnings.
# The Linux build's Qt configuration headers serve as they are: Qt tells the
# platform from the compiler's own macros, and their Linux feature switches
# have not got in the way of these sources.
# Usage: scripts/compila-windows.sh   (skips with a message without the compiler)
set -euo pipefail
cd "$(dirname "$0")/.."

CXX=x86_64-w64-mingw32-g++
if ! command -v "$CXX" >/dev/null; then
  echo "compila-windows: $CXX not installed (Debian package g++-mingw-w64-x86-64); step skipped"
  exit 0
fi

# The headers as system headers: their own warnings are not ours. The Linux
# mkspec's platform header is left out.
MODULOS=(Qt6Core Qt6Gui Qt6Widgets Qt6Network libpq)
pkg-config --exists "${MODULOS[@]}"
INCLUDES=()
for opcao in $(pkg-config --cflags-only-I "${MODULOS[@]}"); do
  caminho=${opcao#-I}
  [[ $caminho == */mkspecs/* ]] && continue
  INCLUDES+=(-isystem "$caminho")
done
FLAGS=(-std=c++20 -fsyntax-only -I. "${INCLUDES[@]}"
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Werror
  -DQT_NO_FOREACH -DUNICODE -D_UNICODE)

# POSIX-only and GCC-only headers stay in platform/, behind functions that
# have a Windows side.
fora=$(grep -rnE '#include <(unistd|poll|fcntl|pthread|dlfcn|signal|termios|pwd|grp|dirent|strings|cxxabi|execinfo|netdb|arpa/[a-z]+|netinet/[a-z]+|sys/[a-z_]+)\.h>' \
  --include='*.cpp' --include='*.h' \
  app connections conferencia db dialogs export import logs persistence schema selfupdate ui visita || true)
if [[ -n $fora ]]; then
  echo "compila-windows: POSIX-only headers outside platform/:" >&2
  echo "$fora" >&2
  exit 1
fi

# The headers really take the Windows branches.
printf '#include <QtGlobal>\n#ifndef Q_OS_WIN\n#error Qt does not see Windows\n#endif\n#include <qt_windows.h>\n' |
  "$CXX" "${FLAGS[@]}" -x c++ -

# Each source with Windows-only code, and each that starts or waits on threads
# (the MinGW thread models differ in what they offer: std::future, for one);
# the command-line entry as the window executable's console twin.
mapfile -t FONTES < <(grep -rlE 'Q_OS_WIN|_WIN32|_MSC_VER|QThread|std::thread|std::async|std::future' --include='*.cpp' \
  app connections conferencia db dialogs export import logs persistence platform schema selfupdate ui visita | sort)
UNIDADES=()
for fonte in "${FONTES[@]}"; do
  if [[ $fonte == app/main.cpp ]]; then
    UNIDADES+=("$fonte -DQV_GEMEO_CONSOLE")
  else
    UNIDADES+=("$fonte")
  fi
done

inicio=$SECONDS
printf '  %s\n' "${UNIDADES[@]}"
# One unit a line: the source, then its own definitions.
printf '%s\n' "${UNIDADES[@]}" | xargs -P "$(nproc)" -L1 "$CXX" "${FLAGS[@]}"
echo "compila-windows: ${#UNIDADES[@]} units compiled for Windows (syntax only) in $((SECONDS - inicio)) s"

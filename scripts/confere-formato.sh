#!/usr/bin/env bash
# Fails when a C++ source the repository tracks differs from .clang-format,
# naming each such file. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "confere-formato: clang-format not installed" >&2; exit 2; }
mapfile -t fontes < <(git ls-files '*.cpp' '*.h')
# One clang-format for every file: a process per file takes a minute.
estado=0
saida=$(clang-format --dry-run --Werror "${fontes[@]}" 2>&1) || estado=$?
if ((estado != 0)); then
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/not formatted: \1/p' <<<"$saida" | sort -u >&2
  echo "confere-formato: clang-format exited with $estado" >&2
  exit 1
fi
echo "confere-formato: ${#fontes[@]} files formatted"

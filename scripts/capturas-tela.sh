#!/usr/bin/env bash
# Screenshots of the program's windows, for a person to compare with what they
# should look like: the main window with a terminal list, each kind of alert,
# the administrator window, the standard error box and a terminal's situation
# window, as PNG files of the whole screen.
#   scripts/capturas-tela.sh PASTA [BUILD_DIR]
# Needs Xvfb and a window manager (Debian: xvfb, xauth, openbox) so the frames
# and title bars show, and the throw-away PostgreSQL of pg-test-cluster.sh
# (started here if it is not running; never stopped here).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "uso: $0 PASTA_DE_SAIDA [PASTA_DE_BUILD]" >&2
    exit 2
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(mkdir -p "$1" && cd "$1" && pwd)"
BUILD="${2:-$ROOT/build}"
TOOL="$BUILD/capturas_tela"

for cmd in xvfb-run openbox; do
    if ! command -v "$cmd" >/dev/null; then
        echo "capturas-tela: '$cmd' not found (apt-get install xvfb xauth openbox)" >&2
        exit 1
    fi
done
if [[ ! -x "$TOOL" ]]; then
    echo "capturas-tela: $TOOL not built (cmake --build $BUILD --target capturas_tela)" >&2
    exit 1
fi

bash "$ROOT/scripts/pg-test-cluster.sh" start >/dev/null
set -a
eval "$(bash "$ROOT/scripts/pg-test-cluster.sh" env)"
set +a

RUNTIME="$(mktemp -d)"
trap 'rm -rf "$RUNTIME"' EXIT
export XDG_RUNTIME_DIR="$RUNTIME"
unset QT_QPA_PLATFORM

# The window manager first, so that every window the tool opens gets its frame.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$0" "$1"
    rc=$?
    kill "$wm" 2>/dev/null || true
    exit $rc
' "$TOOL" "$OUT"

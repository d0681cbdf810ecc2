#!/usr/bin/env bash
# Installs the Debian packages the build, the tests (the bounded fuzz runs
# included) and the demo need; --capturas adds what the screenshot script
# needs (a small window manager and a screen grabber).
# Idempotent: asks apt only for what is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config make
  qt6-base-dev libpq-dev libzip-dev zlib1g-dev
  libgtest-dev
  # The test server; psql for its readiness check and the benchmark.
  postgresql postgresql-client
  # The demo's window on a machine without a display.
  xvfb xauth fonts-dejavu-core
  # The libFuzzer targets, run for a bounded time by the tests.
  clang libclang-rt-14-dev
  # The sources' format check (scripts/confere-formato.sh).
  clang-format
  # The Windows sources' syntax-only cross compile (scripts/compila-windows.sh).
  g++-mingw-w64-x86-64
)
for opcao in "$@"; do
  case "$opcao" in
    --fuzz) ;; # kept for old command lines: the fuzz compiler is always installed
    --capturas) PACKAGES+=(openbox x11-apps imagemagick) ;;
    *) echo "install-deps: unknown option $opcao" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

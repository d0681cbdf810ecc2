#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need;
# with --fuzz also the compiler of the libFuzzer targets (not built in CI).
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
)
if [[ "${1:-}" == "--fuzz" ]]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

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

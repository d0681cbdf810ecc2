#!/usr/bin/env bash
# Installs what is missing, builds, starts the throw-away PostgreSQL and runs
# every test. Usage: scripts/run-tests.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD="${QV_BUILD_DIR:-build}"
# First the core alone, with the windows switched off: it must build and link
# without Qt Widgets. Switching them on then compiles only the window library,
# the executable and the window tests into the same tree.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_GUI=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
cmake -S . -B "$BUILD" -DQV_GUI=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
# The Windows-only code, compiled for Windows as far as this machine allows.
bash scripts/compila-windows.sh

bash scripts/pg-test-cluster.sh start
trap 'bash scripts/pg-test-cluster.sh stop' EXIT
set -a
eval "$(bash scripts/pg-test-cluster.sh env)"
set +a
export QV_TEST_CLUSTER_SCRIPT="$PWD/scripts/pg-test-cluster.sh"

ctest --test-dir "$BUILD" --output-on-failure -j2 "$@"
# Values that cross databases must not depend on the host's time zone: the
# value tests again in one with daylight saving.
TZ=America/Sao_Paulo ctest --test-dir "$BUILD" --output-on-failure --no-tests=ignore -R Valor

# The hand-written readers of outside input (script splitter, entity JSON,
# version blocks) under libFuzzer for a bounded time over their seed corpora.
# Skipped only when an argument narrows the run to some tests.
if (($# == 0)); then
  FUZZ_BUILD="${QV_FUZZ_BUILD_DIR:-$BUILD-fuzz}"
  cmake -S . -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQV_FUZZ=ON -DQV_GUI=OFF -DQV_BENCH=OFF >/dev/null
  cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target fuzz_sql_splitter fuzz_json_entidade fuzz_versao_pe
  ctest --test-dir "$FUZZ_BUILD" --output-on-failure -R '^fuzz_'
fi

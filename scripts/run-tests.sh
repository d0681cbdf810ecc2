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

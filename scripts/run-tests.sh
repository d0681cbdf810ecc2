#!/usr/bin/env bash
# Installs what is missing, builds, starts the throw-away PostgreSQL and runs
# every test. Usage: scripts/run-tests.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD="${QV_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

bash scripts/pg-test-cluster.sh start
trap 'bash scripts/pg-test-cluster.sh stop' EXIT
set -a
eval "$(bash scripts/pg-test-cluster.sh env)"
set +a
export QV_TEST_CLUSTER_SCRIPT="$PWD/scripts/pg-test-cluster.sh"

ctest --test-dir "$BUILD" --output-on-failure -j2 "$@"

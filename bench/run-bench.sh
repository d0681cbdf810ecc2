#!/usr/bin/env bash
# Builds and runs the benchmarks against a throw-away PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD="${QV_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target schema_bench upsert_bench import_bench export_bench export_incremental_bench export_purga_bench ciclo_terminais_bench
bash scripts/pg-test-cluster.sh start
trap 'bash scripts/pg-test-cluster.sh stop' EXIT
set -a
eval "$(bash scripts/pg-test-cluster.sh env)"
set +a
"$BUILD/bench/schema_bench"
"$BUILD/bench/upsert_bench"
"$BUILD/bench/import_bench"
"$BUILD/bench/export_bench"
"$BUILD/bench/export_incremental_bench"
"$BUILD/bench/export_purga_bench"
"$BUILD/bench/ciclo_terminais_bench"

#!/usr/bin/env bash
# Sets up a local demo store (a central database and two offline terminal
# databases on the throw-away PostgreSQL) and starts the program on it.
# Usage: scripts/run-demo.sh [--no-window]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

bash scripts/install-deps.sh
BUILD="${QV_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target QuorvanteRevezezidiDAR QuorvanteLojaExemplo

bash scripts/pg-test-cluster.sh start
set -a
eval "$(bash scripts/pg-test-cluster.sh env)"
set +a
export PGPASSWORD="$QV_TEST_PGPASSWORD"

DEMO="${QV_DEMO_DIR:-$ROOT/demo}"
CENTRAL=quorvante_demo
TERMINAIS=(pdv_demo_1 pdv_demo_2)
mkdir -p "$DEMO"

psql_admin() { psql -X -q -h 127.0.0.1 -U postgres -d postgres -Atc "$1"; }
for db in "$CENTRAL" "${TERMINAIS[@]}"; do
    if [[ -z "$(psql_admin "select 1 from pg_database where datname = '$db'")" ]]; then
        psql_admin "create database $db"
        echo "demo: created database $db"
    fi
done

cat >"$DEMO/arquivo.ini" <<INI
[bd]
host=127.0.0.1
nome=$CENTRAL
[dadosbanco]
login=postgres
senha=$QV_TEST_PGPASSWORD
porta=5432
[pdv]
senha=$QV_TEST_PGPASSWORD
[conexao]
tempolimite=5
INI

APP="$BUILD/QuorvanteRevezezidiDAR"
LOJA="$BUILD/sample/QuorvanteLojaExemplo"

echo "demo: bringing the central database to the current schema"
echo "demo: (on a new central database the parameters cannot be read before its schema exists;"
echo "demo:  the connection error shown then is expected once)"
"$APP" --atualizar-bancos --pasta "$DEMO" || true

produtos=$(psql -X -q -h 127.0.0.1 -U postgres -d "$CENTRAL" -Atc "select count(*) from produto")
if [[ "$produtos" == "0" ]]; then
    "$LOJA" loja --banco "$CENTRAL" --terminais "$(IFS=,; echo "${TERMINAIS[*]}")"
fi

echo "demo: bringing the terminal databases to the current schema"
"$APP" --atualizar-bancos --pasta "$DEMO"

numero=1
for db in "${TERMINAIS[@]}"; do
    vendas=$(psql -X -q -h 127.0.0.1 -U postgres -d "$db" -Atc "select count(*) from venda")
    if [[ "$vendas" == "0" ]]; then
        "$LOJA" vendas --banco "$db" --caixa "$numero" --vendas 20 --central "$CENTRAL"
    fi
    numero=$((numero + 1))
done

if [[ "${1:-}" == "--no-window" ]]; then
    echo "demo: ready in $DEMO (central $CENTRAL, terminals ${TERMINAIS[*]})"
    exit 0
fi
echo "demo: starting the program (log in $DEMO)"
if [[ -n "${DISPLAY:-}" ]]; then
    exec "$APP" --pasta "$DEMO"
fi
echo "demo: no DISPLAY; running under Xvfb"
export XDG_RUNTIME_DIR="$(mktemp -d)"
exec xvfb-run -a -s "-screen 0 1280x800x24" "$APP" --pasta "$DEMO"

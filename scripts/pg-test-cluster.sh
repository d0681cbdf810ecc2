#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests and the demo.
#   pg-test-cluster.sh start   -> starts it (or reuses a server we can log in to)
#   pg-test-cluster.sh stop    -> stops the cluster this script started
#   pg-test-cluster.sh env     -> prints the variables tests read
# Listens on 127.0.0.1 and 127.0.0.2, port 5432 (terminals are reached on a
# fixed port), password authentication for user postgres.
set -euo pipefail

ROOT="${QV_PG_DIR:-/tmp/qv-pgtest}"
PORT=5432
PASSWORD="${QV_PG_PASSWORD:-K27VARNELT58}"
BIN="$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)"
OWNER_FILE="$ROOT/started-by-qv"

as_postgres() {
    if [[ $(id -un) == postgres ]]; then "$@"; else runuser -u postgres -- "$@"; fi
}

can_login() {
    PGPASSWORD="$PASSWORD" PGCONNECT_TIMEOUT=3 psql -h 127.0.0.1 -p "$PORT" -U postgres \
        -d postgres -Atqc 'select 1' >/dev/null 2>&1
}

port_busy() {
    (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null
}

start() {
    if [[ -z "$BIN" ]]; then
        echo "pg-test-cluster: PostgreSQL 15 binaries not found (run scripts/install-deps.sh)" >&2
        exit 1
    fi
    if [[ -f "$OWNER_FILE" ]] && can_login; then
        echo "pg-test-cluster: our cluster in $ROOT is already running"
        return 0
    fi
    if port_busy; then
        if can_login; then
            echo "pg-test-cluster: a PostgreSQL we did not start already listens on 127.0.0.1:$PORT;"
            echo "pg-test-cluster: user postgres can log in to it, so the tests will use it."
            return 0
        fi
        # Debian's own cluster, started by the package on some machines: CI may
        # stop it through its own tool; elsewhere that is the owner's decision.
        if [[ "${QV_PG_STOP_SYSTEM_CLUSTER:-}" == 1 ]] && command -v pg_lsclusters >/dev/null &&
            pg_lsclusters -h 2>/dev/null | awk -v p="$PORT" '$3 == p && $4 == "online" {f=1} END {exit !f}'; then
            local ver name
            read -r ver name < <(pg_lsclusters -h | awk -v p="$PORT" '$3 == p && $4 == "online" {print $1, $2; exit}')
            echo "pg-test-cluster: stopping Debian's cluster $ver/$name, which holds port $PORT"
            pg_ctlcluster "$ver" "$name" stop
        else
            echo "pg-test-cluster: port $PORT on 127.0.0.1 is taken by a server we cannot log in to." >&2
            echo "pg-test-cluster: stop it (for Debian's own cluster: pg_ctlcluster 15 main stop) and retry." >&2
            exit 1
        fi
    fi
    rm -rf "$ROOT"
    mkdir -p "$ROOT"
    chown postgres: "$ROOT" 2>/dev/null || true
    local pwfile="$ROOT/pw"
    printf '%s\n' "$PASSWORD" >"$pwfile"
    chown postgres: "$pwfile" 2>/dev/null || true
    chmod 600 "$pwfile"
    as_postgres "$BIN/initdb" -D "$ROOT/data" -U postgres --pwfile="$pwfile" \
        --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$ROOT/initdb.log"
    rm -f "$pwfile"
    as_postgres "$BIN/pg_ctl" -D "$ROOT/data" -l "$ROOT/server.log" -w -t 30 start -o \
        "-c listen_addresses=127.0.0.1,127.0.0.2 -p $PORT -k $ROOT -c fsync=off \
         -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" >/dev/null
    touch "$OWNER_FILE"
    echo "pg-test-cluster: started in $ROOT on 127.0.0.1/127.0.0.2:$PORT"
}

stop() {
    if [[ -f "$OWNER_FILE" && -d "$ROOT/data" ]]; then
        as_postgres "$BIN/pg_ctl" -D "$ROOT/data" -m fast -w stop >/dev/null 2>&1 || true
        rm -rf "$ROOT"
        echo "pg-test-cluster: stopped"
    else
        echo "pg-test-cluster: no cluster of ours to stop"
    fi
}

# Restart in place (keeps data): the reconnect tests use it.
restart() {
    as_postgres "$BIN/pg_ctl" -D "$ROOT/data" -m fast -w restart >/dev/null
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    restart) restart ;;
    env)
        echo "QV_TEST_PGHOST=127.0.0.1"
        echo "QV_TEST_PGPORT=$PORT"
        echo "QV_TEST_PGUSER=postgres"
        echo "QV_TEST_PGPASSWORD=$PASSWORD"
        echo "QV_TEST_PGDATA=$ROOT/data"
        ;;
    *) echo "usage: $0 start|stop|restart|env" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# A demo store on the local throw-away PostgreSQL: a central database with the
# sample store, three offline terminals (two that answer on 127.0.0.1 and
# 127.0.0.2, one on 127.0.0.3 where nothing listens) and the program started
# on a demo folder. With a display the main window opens; without one the
# program runs one sync cycle from the command line and the script prints
# what moved. A second run reuses what exists.
#
# Usage: scripts/run-demo.sh [--sem-janela]   set up (or reuse) and start
#        scripts/run-demo.sh --parar          stop the demo's program, drop its databases
# Environment: QV_BUILD_DIR (build), QV_DEMO_DIR (demo), QV_DEMO_PREFIXO (demo:
# databases quorvante_<prefixo> and pdv_<prefixo>_1..3).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

MODO=janela
case "${1:-}" in
    "") ;;
    --sem-janela) MODO=ciclo ;;
    --parar) MODO=parar ;;
    *) echo "usage: $0 [--sem-janela | --parar]" >&2; exit 2 ;;
esac

BUILD="${QV_BUILD_DIR:-build}"
DEMO="${QV_DEMO_DIR:-$ROOT/demo}"
PREFIXO="${QV_DEMO_PREFIXO:-demo}"
if [[ ! "$PREFIXO" =~ ^[a-z][a-z0-9_]{0,30}$ ]]; then
    echo "demo: QV_DEMO_PREFIXO must be lower-case letters, digits and _" >&2
    exit 2
fi
CENTRAL="quorvante_$PREFIXO"
TERMINAIS=("pdv_${PREFIXO}_1" "pdv_${PREFIXO}_2" "pdv_${PREFIXO}_3")
# The third terminal's address answers nothing: the server listens on
# 127.0.0.1 and 127.0.0.2 only, so a connection there is refused at once.
IP_SEM_RESPOSTA=127.0.0.3
PIDFILE="$DEMO/programa.pid"

APP="$BUILD/QuorvanteRevezezidiDAR"
LOJA="$BUILD/sample/QuorvanteLojaExemplo"
LOG="$DEMO/QuorvanteRevezezidiDAR.log"

ambiente_servidor() {
    set -a
    eval "$(bash scripts/pg-test-cluster.sh env)"
    set +a
    export PGPASSWORD="$QV_TEST_PGPASSWORD" PGCONNECT_TIMEOUT=3
}

# psql on one database at one address; prints unaligned rows, nothing else.
consulta() { psql -X -q -h "$1" -U postgres -d "$2" -Atc "$3"; }
admin() { consulta 127.0.0.1 postgres "$1"; }
existe_banco() { [[ -n "$(admin "select 1 from pg_database where datname = '$1'")" ]]; }

parar() {
    if [[ -f "$PIDFILE" ]]; then
        local pid
        pid="$(cat "$PIDFILE")"
        # Only the program this script started: same pid and same executable.
        if [[ "$pid" =~ ^[0-9]+$ ]] && [[ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" == "$(readlink -f "$APP")" ]]; then
            kill "$pid" && echo "demo: stopped the program (pid $pid)"
        fi
        rm -f "$PIDFILE"
    fi
    ambiente_servidor
    if ! admin "select 1" >/dev/null 2>&1; then
        echo "demo: the PostgreSQL server is not running; no database to remove"
    else
        for db in "$CENTRAL" "${TERMINAIS[@]}"; do
            if existe_banco "$db"; then
                admin "drop database \"$db\" with (force)"
                echo "demo: removed database $db"
            fi
        done
    fi
    rm -rf "$DEMO"
    echo "demo: removed $DEMO (the server stays up; scripts/pg-test-cluster.sh stop stops it)"
}

if [[ "$MODO" == parar ]]; then
    parar
    exit 0
fi

bash scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_GUI=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target QuorvanteRevezezidiDAR QuorvanteLojaExemplo

bash scripts/pg-test-cluster.sh start
ambiente_servidor
mkdir -p "$DEMO"

# The unreachable terminal has no database: nothing could reach it.
for db in "$CENTRAL" "${TERMINAIS[0]}" "${TERMINAIS[1]}"; do
    if ! existe_banco "$db"; then
        admin "create database \"$db\""
        echo "demo: created database $db"
    fi
done

# The central schema comes first, so that the program's first start finds
# its tables and parameters.
"$LOJA" esquema --banco "$CENTRAL"
if [[ "$(consulta 127.0.0.1 "$CENTRAL" "select count(*) from caixa")" == 0 ]]; then
    "$LOJA" loja --banco "$CENTRAL" --terminais "$(IFS=,; echo "${TERMINAIS[*]}")"
    consulta 127.0.0.1 "$CENTRAL" "update caixa set ip = '$IP_SEM_RESPOSTA' where nomedb = '${TERMINAIS[2]}'"
fi

cat >"$DEMO/arquivo.ini" <<INI
[bd]
host=127.0.0.1
nome=$CENTRAL
[dadosbanco]
login=postgres
senha=$QV_TEST_PGPASSWORD
porta=5432
[pdv]
login=postgres
senha=$QV_TEST_PGPASSWORD
porta=5432
[conexao]
tempolimite=3
INI
chmod 600 "$DEMO/arquivo.ini"

echo "demo: bringing the terminal databases to the current schema (--atualizar-bancos)"
"$APP" --atualizar-bancos --pasta "$DEMO"

# Each answering terminal sells while offline: master data copied from the
# central database once, then sales and closed cash sessions not yet delivered.
for i in 0 1; do
    db="${TERMINAIS[$i]}"
    if [[ "$(consulta 127.0.0.1 "$db" "select count(*) from venda")" == 0 ]]; then
        "$LOJA" vendas --banco "$db" --caixa "$((i + 1))" --vendas 20 --sessoes 2 --central "$CENTRAL"
    fi
done

if [[ "$MODO" == janela && -n "${DISPLAY:-}" ]]; then
    echo "demo: starting the program on $DEMO (scripts/run-demo.sh --parar ends the demo)"
    echo $$ >"$PIDFILE"
    exec "$APP" --pasta "$DEMO"
fi

# No display: one sync cycle from the command line, and what it moved.
# One line per terminal: numerocaixa|codcaixa|ip|nomedb.
mapfile -t CAIXAS < <(consulta 127.0.0.1 "$CENTRAL" \
    "select c.numerocaixa, c.codcaixa, c.ip, c.nomedb from caixa c
     join modeloserie ms on ms.codmodeloserie = c.codmodeloserie
     where ms.modelo = '65' and c.pdvoffline order by c.numerocaixa")

# One line per terminal, fields split by '|': sales, cash sessions,
# supplies/withdrawals and last export on the central database; sales not yet
# delivered and the version of every exported table on the terminal ('-' when
# it cannot be reached).
retrato() {
    local linha numero codcaixa ip nomedb central terminal
    for linha in "${CAIXAS[@]}"; do
        IFS='|' read -r numero codcaixa ip nomedb <<<"$linha"
        central="$(consulta 127.0.0.1 "$CENTRAL" "select
            (select count(*) from venda where codcaixa = $codcaixa) || '|' ||
            (select count(*) from movimentoacumulado where codcaixa = $codcaixa) || '|' ||
            (select count(*) from operadordecaixa where codcaixa = $codcaixa) || '|' ||
            coalesce((select to_char(datahoraexportacao, 'DD/MM/YYYY HH24:MI:SS') from caixa where codcaixa = $codcaixa), '-')")"
        terminal="$(consulta "$ip" "$nomedb" "select
            (select count(*) from venda where not sincronizado) || '|' ||
            (select string_agg(key || '=' || value, ',' order by key)
             from caixa c, jsonb_each_text(to_jsonb(c)) where c.codcaixa = $codcaixa and key like 'versao\_%')" \
            2>/dev/null || echo "-|-")"
        echo "$central|$terminal"
    done
}

tamanho_log() { if [[ -f "$LOG" ]]; then stat -c %s "$LOG"; else echo 0; fi; }

mapfile -t ANTES < <(retrato)
inicio_log="$(tamanho_log)"
SAIDA="$DEMO/ultimo-ciclo.txt"
echo "demo: no display; one sync cycle from the command line (--sincronizar; its status lines in $SAIDA)"
set +e
"$APP" --sincronizar --pasta "$DEMO" >"$SAIDA"
codigo=$?
set -e
mapfile -t DEPOIS < <(retrato)

echo
echo "demo: what moved (exit code $codigo)"
for k in "${!CAIXAS[@]}"; do
    IFS='|' read -r numero codcaixa ip nomedb <<<"${CAIXAS[$k]}"
    IFS='|' read -r v0 m0 o0 _ _ ver0 <<<"${ANTES[$k]}"
    IFS='|' read -r v1 m1 o1 e1 p1 ver1 <<<"${DEPOIS[$k]}"
    if [[ "$p1" == "-" ]]; then
        printf '  caixa %s  %-9s %-14s unreachable, skipped; last export %s (%s)\n' "$numero" "$ip" "$nomedb" \
            "$e1" "$([[ "${ANTES[$k]}" == "${DEPOIS[$k]}" ]] && echo unchanged || echo CHANGED)"
        continue
    fi
    tabelas=$(comm -13 <(tr ',' '\n' <<<"$ver0" | sort) <(tr ',' '\n' <<<"$ver1" | sort) |
        sed 's/^versao_//; s/=.*//' | paste -sd' ' -)
    printf '  caixa %s  %-9s %-14s exported %d tables%s\n' "$numero" "$ip" "$nomedb" \
        "$(wc -w <<<"$tabelas")" "${tabelas:+ ($tabelas)}"
    printf '  %37s imported %d sales, %d cash sessions, %d supplies/withdrawals; %d sales still waiting\n' \
        "" "$((v1 - v0))" "$((m1 - m0))" "$((o1 - o0))" "$p1"
done
echo
echo "demo: log lines written ($LOG):"
tail -c +"$((inicio_log + 1))" "$LOG" 2>/dev/null | tr -d '\r' | grep -v -- '^-\{70\}$' | sed 's/^/  /' || true
echo
echo "demo: ready in $DEMO; run this script again for the next cycle, --parar to remove the demo"
exit "$codigo"

#!/usr/bin/env bash
# The leaderboard with the player's own rank over PLAYERS players (default 1,000,000), through
# vorn-server with wrk on loopback, on SQLite and on PostgreSQL (a throw-away cluster from
# tests/server/pg_cluster.sh). Every request asks another player's rank in one of the three
# windows; checkServer.php on the same server, at the same load, is the floor without the
# store (transport, cipher, JSON), and the ratio of the two p99s is what the store adds. Each
# runs on 1 connection and on CONNECTIONS. Before that the store-level own-rank query is timed
# three ways (the stores' bucket counts, a plain count of the players above, the earlier
# window query).
#   bench/server/leaderboard.sh [BUILD_DIR]    PLAYERS=1000000 DURATION=10s CONNECTIONS=16
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${VORN_BUILD_DIR:-$root/build}}
players=${PLAYERS:-1000000}
duration=${DURATION:-10s}
connections=${CONNECTIONS:-16}

command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 1; }
cmake --build "$build" --target vorn-server vorn-server-bench-leaderboard >/dev/null

work=$(mktemp -d)
chmod 755 "$work"
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}
cleanup() {
  stop_server
  "$root/tests/server/pg_cluster.sh" stop "$work/pg.state" || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # store arguments
  echo '{"connections_per_address": 4096}' >"$work/settings.json"
  "$build/server/vorn-server" --port 0 --content "$root/content" --config "$work/settings.json" \
    "$@" >"$work/stdout" 2>"$work/stderr" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^listening on' "$work/stdout" 2>/dev/null && break
    sleep 0.1
  done
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/stdout")
  [ -n "$port" ] || { echo "vorn-server did not start:" >&2; cat "$work/stderr" >&2; exit 1; }
}

run() {  # store target connections
  local line
  line=$(BODIES="$work/$1/$2.bodies" TARGET="$2.php" wrk -t "$(( $3 < 4 ? $3 : 4 ))" -c "$3" \
           -d "$duration" --timeout 2s -s "$root/bench/server/leaderboard.lua" \
           "http://127.0.0.1:$port/" | grep '^RESULT')
  printf '%-8s %-12s %3s connections: %s\n' "$1" "$2" "$3" "${line#RESULT }"
  echo "${line#RESULT }" | sed -n 's/.*p99_ms=\([0-9.]*\).*/\1/p' >"$work/$1-$2-$3.p99"
}

runs() {  # store
  for c in 1 "$connections"; do
    run "$1" checkServer "$c"
    run "$1" leaderboard "$c"
    awk -v floor="$(cat "$work/$1-checkServer-$c.p99")" -v lb="$(cat "$work/$1-leaderboard-$c.p99")" \
      -v s="$1" -v c="$c" 'BEGIN { printf "%-8s leaderboard own rank p99 %.2f ms at %s connections (%s 10 ms), %.2fx checkServer\n", s, lb, c, (lb < 10 ? "under" : "over"), lb / floor }'
  done
}

echo "$(nproc) cpus, load $(cut -d' ' -f1-3 /proc/loadavg), $duration per run, $connections connections"

"$build/bench/vorn-server-bench-leaderboard" --db "$work/lb.db" --players "$players" \
  "$work/sqlite" --compare 2000
start_server --db "$work/lb.db"
runs sqlite
stop_server

"$root/tests/server/pg_cluster.sh" start "$work/pg.state"
conninfo="$(cat "$work/pg.state")"
"$build/bench/vorn-server-bench-leaderboard" --postgres "$conninfo dbname=postgres" \
  --players "$players" "$work/postgres" --compare 2000
start_server --postgres "$conninfo dbname=postgres"
runs postgres
stop_server
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Loopback benchmark of vorn-server with wrk. One server with 2 worker threads and a temporary
# database answers a trivial route (the transport limit), login with unchanged content
# versions and saveData; then 256 concurrent keep-alive connections, one per wrk thread, show
# p99 and whether any connection starved, on that server and on one with the default pool.
# Every wrk connection comes from 127.0.0.1, so the per-address cap is raised for the run.
#   bench/server/run.sh [BUILD_DIR]    DURATION=10s THREADS=2 CONNECTIONS=2 WIDE=256
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${VORN_BUILD_DIR:-$root/build}}
duration=${DURATION:-10s}
threads=${THREADS:-2}
connections=${CONNECTIONS:-2}
wide=${WIDE:-256}

command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 1; }
cmake --build "$build" --target vorn-server vorn-server-bench-bodies >/dev/null

work=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

start_server() {  # extra vorn-server arguments
  rm -f "$work"/bench.db* "$work/stdout"
  echo '{"connections_per_address": 4096}' >"$work/settings.json"
  "$build/server/vorn-server" --port 0 --bench-trivial --db "$work/bench.db" \
    --content "$root/content" --config "$work/settings.json" "$@" >"$work/stdout" 2>"$work/stderr" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^listening on' "$work/stdout" 2>/dev/null && break
    sleep 0.1
  done
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/stdout")
  [ -n "$port" ] || { echo "vorn-server did not start:" >&2; cat "$work/stderr" >&2; exit 1; }
  base="http://127.0.0.1:$port"
  # The first login creates user 1, whom the saveData body names.
  curl -sf -o /dev/null -H 'Content-Type: application/x-www-form-urlencoded' \
    --data-binary "@$work/login.body" "$base/login.php"
}

run() {  # name path body wrk-threads connections
  local line
  line=$(BODY="$work/$3" wrk -t "$4" -c "$5" -d "$duration" --timeout 2s \
           -s "$root/bench/server/post.lua" "$base/$2" | grep '^RESULT')
  printf '%-14s %s\n' "$1" "${line#RESULT }"
  echo "${line#RESULT }" | sed -n 's/.*rps=\([0-9]*\).*/\1/p' >"$work/$1.rps"
}

"$build/server/vorn-server-bench-bodies" "$root/content" "$work"
echo "$(nproc) cpus, load $(cut -d' ' -f1-3 /proc/loadavg), $duration per run"

start_server --threads "$threads"
echo "== $threads worker threads, $connections keep-alive connections"
run trivial  bench/trivial trivial.body  "$connections" "$connections"
run login    login.php     login.body    "$connections" "$connections"
run saveData saveData.php  savedata.body "$connections" "$connections"
transport=$(cat "$work/trivial.rps")
for name in login saveData; do
  awk -v n="$name" -v r="$(cat "$work/$name.rps")" -v t="$transport" \
    'BEGIN { printf "%-14s %.2f of the transport limit\n", n, r / t }'
done
echo "== $threads worker threads, $wide keep-alive connections (one per wrk thread)"
run trivial-$wide bench/trivial trivial.body "$wide" "$wide"
run login-$wide   login.php     login.body   "$wide" "$wide"
stop_server

start_server
echo "== default worker pool, $wide keep-alive connections (one per wrk thread)"
run trivial-$wide bench/trivial trivial.body "$wide" "$wide"
run login-$wide   login.php     login.body   "$wide" "$wide"
echo "(a connection starved when fewest_per_thread is 0 or timeouts are counted)"

#!/usr/bin/env bash
# The deployment under wrk on loopback (server/deploy/local-stack.sh, PostgreSQL): login and
# saveData through nginx (HTTPS, keep-alive) with WIDE connections, one per wrk thread so a
# starved connection shows, beside the same load on one instance reached directly: first paced
# (each connection asks every PACE_MS, as many players do; the latency to look at), then as fast
# as each connection can (the capacity; its latency is the connection count over the
# throughput). Then saveData throughput of two instances beside one, both through nginx. Each
# connection acts as a player of its own.
#   bench/server/stack.sh [BUILD_DIR]
#     DURATION=10s WIDE=1024 PACE_MS=100 RATIO_CONNECTIONS=256 THREADS=16 NGINX_WORKERS=4
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-${VORN_BUILD_DIR:-$root/build}}" && pwd)
duration=${DURATION:-10s}
wide=${WIDE:-1024}
ratio_connections=${RATIO_CONNECTIONS:-256}
pace=${PACE_MS:-100}
export THREADS=${THREADS:-16} NGINX_WORKERS=${NGINX_WORKERS:-4} STORE=postgres

command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 1; }
cmake --build "$build" --target vorn-server vorn-server-bench-bodies >/dev/null

work=$(mktemp -d)
stack=
stop_stack() {
  if [ -n "$stack" ]; then "$root/server/deploy/local-stack.sh" down "$stack" >/dev/null 2>&1 || true; fi
  stack=
}
trap 'stop_stack; rm -rf "$work"' EXIT

start_stack() {  # instances
  local out
  out=$(INSTANCES=$1 "$root/server/deploy/local-stack.sh" up "$build" 2>&1) || { echo "$out" >&2; exit 1; }
  stack=$(echo "$out" | head -n1)
  nginx=$(echo "$out" | sed -n 's/^url \(.*\)\/$/\1/p')
  # shellcheck source=/dev/null
  direct="http://$(. "$stack/stack.env"; echo "${VORN_INSTANCES%% *}")"
  rm -f "$work"/*.body
  "$build/server/vorn-server-bench-bodies" "$root/content" "$work" "$direct" "$wide"
}

run() {  # name url path body-prefix connections [pace-ms]
  local line
  line=$(BODY="$work/$4-" BODY_COUNT=$wide PACE_MS=${6:-} wrk -t "$5" -c "$5" -d "$duration" --timeout 2s \
           -s "$root/bench/server/post.lua" "$2/$3" | grep '^RESULT')
  printf '%-26s %s\n' "$1" "${line#RESULT }"
  echo "${line#RESULT }" | sed -n 's/.*rps=\([0-9]*\).*/\1/p' >"$work/$1.rps"
}

echo "$(nproc) cpus, load $(cut -d' ' -f1-3 /proc/loadavg), $duration per run," \
     "$THREADS workers per instance, $NGINX_WORKERS nginx workers"

start_stack 2
echo "== $wide keep-alive connections (one per wrk thread), each asking every $pace ms:" \
     "nginx with 2 instances, one instance directly"
run nginx-login-paced     "$nginx"  login.php    login    "$wide" "$pace"
run direct-login-paced    "$direct" login.php    login    "$wide" "$pace"
run nginx-saveData-paced  "$nginx"  saveData.php savedata "$wide" "$pace"
run direct-saveData-paced "$direct" saveData.php savedata "$wide" "$pace"
echo "== $wide keep-alive connections, each asking as fast as it can"
run nginx-login-$wide     "$nginx"  login.php    login    "$wide"
run direct-login-$wide    "$direct" login.php    login    "$wide"
run nginx-saveData-$wide  "$nginx"  saveData.php savedata "$wide"
run direct-saveData-$wide "$direct" saveData.php savedata "$wide"
echo "== saveData through nginx, $ratio_connections connections"
run saveData-2-instances "$nginx" saveData.php savedata "$ratio_connections"
stop_stack

start_stack 1
run saveData-1-instance  "$nginx" saveData.php savedata "$ratio_connections"
stop_stack

awk -v two="$(cat "$work/saveData-2-instances.rps")" -v one="$(cat "$work/saveData-1-instance.rps")" \
  -v cpus="$(nproc)" 'BEGIN { printf "saveData: 2 instances / 1 instance = %.2f (%d cpus)\n", two / one, cpus }'
echo "(a connection starved when fewest_per_thread is 0 or timeouts are counted)"

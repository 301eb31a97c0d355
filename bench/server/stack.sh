#!/usr/bin/env bash
# The deployment under wrk on loopback (server/deploy/local-stack.sh, PostgreSQL): login and
# saveData through nginx (HTTPS, keep-alive) with WIDE connections, one per wrk thread so a
# starved connection shows, beside the same load on one instance reached directly: first paced
# (each connection asks every PACE_MS, as many players do; the latency to look at), then as fast
# as each connection can (the capacity; its latency is the connection count over the
# throughput). Then saveData throughput of two instances beside one, both through nginx, in
# ROUNDS alternating rounds (the machine's other load drifts). Each connection acts as a player
# of its own.
#   bench/server/stack.sh [BUILD_DIR]
#     DURATION=10s WIDE=1024 PACE_MS=250 RATIO_CONNECTIONS=256 ROUNDS=3 THREADS=16 NGINX_WORKERS=4
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-${VORN_BUILD_DIR:-$root/build}}" && pwd)
duration=${DURATION:-10s}
wide=${WIDE:-1024}
pace=${PACE_MS:-250}
ratio_connections=${RATIO_CONNECTIONS:-256}
rounds=${ROUNDS:-3}
export THREADS=${THREADS:-16} NGINX_WORKERS=${NGINX_WORKERS:-4} STORE=postgres

command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 1; }
cmake --build "$build" --target vorn-server vorn-server-bench-bodies >/dev/null

work=$(mktemp -d)
stacks=()
stop_stacks() {
  for folder in "${stacks[@]}"; do
    "$root/server/deploy/local-stack.sh" down "$folder" >/dev/null 2>&1 || true
  done
}
trap 'stop_stacks; rm -rf "$work"' EXIT

start_stack() {  # name instances: sets NAME_nginx and NAME_direct, bodies in $work/NAME/
  local out folder
  out=$(INSTANCES=$2 "$root/server/deploy/local-stack.sh" up "$build" 2>&1) || { echo "$out" >&2; exit 1; }
  folder=$(echo "$out" | head -n1)
  stacks+=("$folder")
  printf -v "$1_nginx" '%s' "$(echo "$out" | sed -n 's/^url \(.*\)\/$/\1/p')"
  # shellcheck source=/dev/null
  printf -v "$1_direct" 'http://%s' "$(. "$folder/stack.env"; echo "${VORN_INSTANCES%% *}")"
  local direct_var=$1_direct
  mkdir -p "$work/$1"
  "$build/server/vorn-server-bench-bodies" "$root/content" "$work/$1" "${!direct_var}" "$wide"
}

run() {  # label stack url path body-prefix connections [pace-ms]
  local line
  line=$(BODY="$work/$2/$5-" BODY_COUNT=$wide PACE_MS=${7:-} wrk -t "$6" -c "$6" -d "$duration" \
           --timeout 2s -s "$root/bench/server/post.lua" "$3/$4" | grep '^RESULT')
  printf '%-26s %s\n' "$1" "${line#RESULT }"
  echo "${line#RESULT }" | sed -n 's/.*rps=\([0-9]*\).*/\1/p' >"$work/$1.rps"
}

echo "$(nproc) cpus, load $(cut -d' ' -f1-3 /proc/loadavg), $duration per run," \
     "$THREADS workers per instance, $NGINX_WORKERS nginx workers"
start_stack two 2
start_stack one 1

echo "== $wide keep-alive connections (one per wrk thread), each asking every $pace ms:" \
     "nginx with 2 instances, one instance directly"
run nginx-login-paced     two "$two_nginx"  login.php    login    "$wide" "$pace"
run direct-login-paced    two "$two_direct" login.php    login    "$wide" "$pace"
run nginx-saveData-paced  two "$two_nginx"  saveData.php savedata "$wide" "$pace"
run direct-saveData-paced two "$two_direct" saveData.php savedata "$wide" "$pace"
echo "== $wide keep-alive connections, each asking as fast as it can"
run nginx-login-$wide     two "$two_nginx"  login.php    login    "$wide"
run direct-login-$wide    two "$two_direct" login.php    login    "$wide"
run nginx-saveData-$wide  two "$two_nginx"  saveData.php savedata "$wide"
run direct-saveData-$wide two "$two_direct" saveData.php savedata "$wide"

echo "== saveData through nginx, $ratio_connections connections: 2 instances, 1 instance"
ratios=()
for round in $(seq "$rounds"); do
  run "saveData-2-instances-$round" two "$two_nginx" saveData.php savedata "$ratio_connections"
  run "saveData-1-instance-$round"  one "$one_nginx" saveData.php savedata "$ratio_connections"
  ratios+=("$(awk -v a="$(cat "$work/saveData-2-instances-$round.rps")" \
                  -v b="$(cat "$work/saveData-1-instance-$round.rps")" 'BEGIN { printf "%.2f", a / b }')")
done
echo "saveData: 2 instances / 1 instance = ${ratios[*]} by round," \
     "median $(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
     "($(nproc) cpus, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "(a connection starved when fewest_per_thread is 0 or timeouts are counted)"

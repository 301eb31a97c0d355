#!/usr/bin/env bash
# Installs what is missing, builds every benchmark of bench/ and vorn-server, runs them and
# prints one table; the figures also go to $VORN_BUILD_DIR/bench-results.jsonl (one JSON line
# each), or to the file given as the first argument.
#   scripts/run-benchmarks.sh [OUT_FILE]    VORN_BENCH_REPETITIONS (5), VORN_SERVER_SECONDS (3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORN_BUILD_DIR:-$root/build}
out=${1:-$build/bench-results.jsonl}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target \
  $(cd "$root/bench" && ls *_bench.cpp | sed 's/\.cpp$//') vorn-server vorn-server-bench-bodies
exec python3 "$root/bench/report/run_benchmarks.py" "$build" "$out" \
  --repetitions "${VORN_BENCH_REPETITIONS:-5}" --server-seconds "${VORN_SERVER_SECONDS:-3}"

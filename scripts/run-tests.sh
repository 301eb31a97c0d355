#!/usr/bin/env bash
# Installs what is missing, builds everything, runs a short fuzz pass of every fuzz target,
# then every test (ctest last, so its summary closes the output).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/fuzz.sh" "${VORN_FUZZ_SMOKE_SECONDS:-3}"
cd "${VORN_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "${VORN_JOBS:-$(nproc)}" --timeout 600

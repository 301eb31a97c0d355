#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${VORN_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "${VORN_JOBS:-$(nproc)}" --timeout 600
"$root/scripts/fuzz.sh" "${VORN_FUZZ_SMOKE_SECONDS:-3}"

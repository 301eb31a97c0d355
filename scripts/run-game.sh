#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to vorn.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target vorn vorn-server
exec "${VORN_BUILD_DIR:-$root/build}/app/vorn" "$@"

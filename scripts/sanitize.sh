#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (or $VORN_ASAN_BUILD_DIR) and runs every test under ctest. Any report fails its test:
# memory errors and undefined behaviour abort, leaks are reported at exit. The only leaks
# let through are those inside Mesa's GL driver (scripts/sanitize-leaks.supp).
#   scripts/sanitize.sh [CTEST_ARGS...]      VORN_ASAN_BUILD_DIR, VORN_JOBS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORN_ASAN_BUILD_DIR:-$root/build-asan}
jobs=${VORN_JOBS:-$(nproc)}

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"

# The GL driver is unloaded at exit, before the leak check: what its globals still hold would
# read as leaked, and without a library name no suppression could match it.
keep="$build/sanitize-keep-libraries.so"
cc -shared -fPIC -O2 -o "$keep" "$root/scripts/sanitize-keep-libraries.c"
export LD_PRELOAD="$keep${LD_PRELOAD:+:$LD_PRELOAD}"
# Debian 12's runtime (GCC 12) reads two words before a dynamic TLS block that happens to start
# 16 bytes into a page as an old glibc header, and the leak check at exit then scans the range
# they make up, from a low address, and dies ("Tracer caught signal 11" in ScanRangeForPointers).
# The GL driver's TLS block of the main thread lands there about once in a few hundred runs.
# Without the interception the blocks are still found through the dynamic linker's own pointers.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:verify_asan_link_order=0:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 1200 "$@"

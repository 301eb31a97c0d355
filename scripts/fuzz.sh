#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# and runs each for SECONDS (default 60) from the committed seed corpus. Any crash, leak or
# sanitizer report fails the run; the input that caused it is left in the build's artifacts/.
#   scripts/fuzz.sh [SECONDS]      VORN_FUZZ_BUILD_DIR, VORN_JOBS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${VORN_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${VORN_JOBS:-$(nproc)}
targets=(decrypt json_parse lang_text wildcard server_request)

[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
command -v clang++-14 >/dev/null || { echo "clang++-14 is missing (Debian package clang)" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# The cipher builds its tables at compile time, past clang's default constexpr step limit.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fconstexpr-steps=100000000"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
  -DVORN_FUZZ=ON -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}"

failed=0
for name in "${targets[@]}"; do
  # New inputs go to the build's corpus; the committed seeds stay as they are.
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  log="$build/$name.log"
  if UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts" \
       "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$name: ok, ${runs:-?} runs in ${seconds}s"
  else
    echo "$name: FAILED (log $log, inputs in $artifacts)" >&2
    grep -m 20 -E 'ERROR|runtime error|SUMMARY|==[0-9]+==' "$log" >&2 || tail -20 "$log" >&2
    failed=1
  fi
done
exit $failed

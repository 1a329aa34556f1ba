#!/usr/bin/env bash
# Builds the fuzz target, replays the seed corpus and every regression input,
# then fuzzes for the given number of seconds (default 60).
#   fuzz/run.sh [seconds] [extra libFuzzer flags...]
# New corpus entries go to fuzz/build/corpus (git-ignored); a crash is left in
# fuzz/build/artifacts/ and ends the script with a non-zero status. Copy each
# crash into fuzz/regressions/ once it is fixed.
set -euo pipefail
shopt -s nullglob
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
shift || true
build=$here/build

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

mkdir -p "$build/corpus" "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# Replay first: libFuzzer runs each named file once and stops.
replay=("$here"/corpus/* "$here"/regressions/*)
"$build/vintra_fuzz" -rss_limit_mb=4096 "${replay[@]}"

"$build/vintra_fuzz" "$build/corpus" "$here/corpus" "$here/regressions" \
  -dict="$here/c.dict" -max_total_time="$seconds" -timeout=20 \
  -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$@"

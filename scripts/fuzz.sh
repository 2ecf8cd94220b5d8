#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS [JOBS]: builds the fuzzing targets with clang in build-fuzz/
# (or in $KELTO_FUZZ_BUILD) and runs the picture loader's fuzzer for SECONDS seconds in
# JOBS processes (1 unless given), starting from the seed corpus in fuzz/seeds/. Inputs
# that reach new code are kept in the build's corpus/ folder for the next run. A crash, a
# hang (an input taking more than 10 seconds) or a leak stops the run, leaves the input
# in the build's artifacts/ folder and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [JOBS]}
jobs=${2:-1}

build=${KELTO_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DKELTO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKELTO_FUZZ=ON -DKELTO_TESTS=OFF -DKELTO_BENCH=OFF >/dev/null
cmake --build "$build" -j "${KELTO_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target fuzz_bmp

mkdir -p "$build/corpus/bmp" "$build/artifacts"
options=(
  -max_total_time="$seconds"
  -timeout=10
  -rss_limit_mb=2048
  -max_len=65536
  -print_final_stats=1
  -artifact_prefix="$build/artifacts/"
)
if [ "$jobs" -gt 1 ]; then
  options+=(-fork="$jobs")
fi
# The first folder takes what the run finds; the seeds are only read.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# No leak is suppressed: the fuzzer warms Qt up before it starts checking.
export QT_QPA_PLATFORM=offscreen
"$build/fuzz/fuzz_bmp" "${options[@]}" "$build/corpus/bmp" fuzz/seeds

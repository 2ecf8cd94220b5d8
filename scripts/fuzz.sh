#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS [JOBS] [TARGET...]: builds the fuzzing targets with clang in
# build-fuzz/ (or in $KELTO_FUZZ_BUILD) and runs each TARGET named for SECONDS seconds in
# JOBS processes (1 unless given): "bmp", the picture loader, from the seed corpus in
# fuzz/seeds/, and "kept-game", the kept game's reader, from the kept games in
# fuzz/kept_game_seeds/; both unless named. Inputs that reach new code are kept in the
# build's corpus/TARGET folder for the next run. A crash, a hang (an input taking more than
# 10 seconds), a leak or, for the kept game, one allocation of more than 64 MB stops the
# run, leaves the input in the build's artifacts/ folder and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [JOBS] [TARGET...]}
jobs=${2:-1}
targets=("${@:3}")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(bmp kept-game)
fi

build=${KELTO_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DKELTO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKELTO_FUZZ=ON -DKELTO_TESTS=OFF -DKELTO_BENCH=OFF >/dev/null

# The first folder takes what the run finds; the seeds are only read.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# No leak is suppressed: the picture fuzzer warms Qt up before it starts checking.
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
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
  case $target in
    bmp) program=fuzz_bmp seeds=fuzz/seeds ;;
    kept-game)
      program=fuzz_kept_game seeds=fuzz/kept_game_seeds
      options+=(-malloc_limit_mb=64)
      ;;
    *)
      echo "scripts/fuzz.sh: no fuzzing target $target (bmp, kept-game)" >&2
      exit 2
      ;;
  esac
  cmake --build "$build" -j "${KELTO_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "$program"
  mkdir -p "$build/corpus/$target"
  echo "== $target =="
  "$build/fuzz/$program" "${options[@]}" "$build/corpus/$target" "$seeds"
done

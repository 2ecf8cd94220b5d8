#!/usr/bin/env bash
# What the solver beside play costs the player, measured from the outside: the program with
# its solver and without it (KELTO_SOLVER=off), in turn, on a private Xvfb at 1280 x 1024
# without a window manager. Each run starts the game, closes the box shown at start with
# Escape, lets the deal be dealt (the solver meanwhile starts on the dealt position), then
# drags a card across the table and times every step of the drag. Prints the medians of
# every round, with the solver on, off, and on / off.
#
#   tools/perf/solver-probe.sh [-n RUNS] [--game ID] [--build DIR]
#
# -n RUNS      rounds (default 9)
# --game ID    the game dealt (default 5, Spider, whose searches are the longest)
# --build DIR  build folder (default build-perf), as tools/perf/probe.sh builds it
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
runs=9
game=5
build=build-perf
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [-n RUNS] [--game ID] [--build DIR]" >&2; exit 2 ;;
  esac
done

source scripts/deps.sh
kelto_install_missing "${KELTO_PACKAGES[@]}" "${KELTO_PROBE_PACKAGES[@]}"
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTO_PERF_PROBE=ON \
  >"$build/probe-configure.log" 2>&1 ||
  ! cmake --build "$build" -j "$(kelto_jobs)" --target kelto-solitaire kelto-perf-probe \
    >"$build/probe-build.log" 2>&1; then
  echo "Building the probe failed:" >&2
  tail -n 30 "$build/probe-configure.log" "$build/probe-build.log" 2>/dev/null >&2
  exit 1
fi
probe=$root/$build/tools/perf/kelto-perf-probe
program=$root/$build/kelto-solitaire

# Where a face-up card lies on the first deal of each game at 800 x 600 (the window's
# coordinates, its menu bar included), and the drag: 40 steps of 3 x 2 pixels.
case $game in
  0 | 1) start=105,265 ;;  # Solitaire, Klondike: the first column's card
  2) start=118,443 ;;      # Pyramid: the first card of the bottom row
  4) start=70,210 ;;       # Gaps: the first card of the first row
  5) start=134,120 ;;      # Spider: the first column's top card
  6) start=105,265 ;;      # Yukon: the first column's card
  *) echo "game $game has no card a drag can lift" >&2; exit 2 ;;
esac
drag=$start,3,2,40

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
export DBUS_SESSION_BUS_ADDRESS=disabled:
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

run() {
  local solver=$1 config=$work/config
  rm -rf "$config"
  mkdir -p "$config/Orvane"
  printf 'GameId=%d\n' "$game" >"$config/Orvane/Kelto Solitaire.conf"
  KELTO_SOLVER=$solver XDG_CONFIG_HOME=$config XDG_STATE_HOME=$config/state \
    XDG_DATA_HOME=$config/data "$probe" --escape --drag "$drag" --sizes 800x600 -- "$program" \
    2>>"$work/stderr"
}

for ((i = 1; i <= runs; i++)); do
  printf 'round %d of %d\r' "$i" "$runs" >&2
  echo "on $(run on)" >>"$work/results"
  echo "off $(run off)" >>"$work/results"
done
echo >&2
echo "The solver on and off (KELTO_SOLVER=off), game $game, Xvfb 1280 x 1024, no window manager"
echo "$runs interleaved rounds; median (min..max); machine: $(nproc) cores"
awk '
function median(list, n, a, i, j, t) {
  n = split(list, a, " ")
  for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
  return n == 0 ? "" : (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function range(list, n, a, i, lo, hi) {
  n = split(list, a, " "); lo = a[1]; hi = a[1]
  for (i = 2; i <= n; i++) { if (a[i] + 0 < lo + 0) lo = a[i]; if (a[i] + 0 > hi + 0) hi = a[i] }
  return lo ".." hi
}
{ for (f = 2; f <= NF; f++) { split($f, kv, "="); if (kv[2] != "-") v[$1, kv[1]] = v[$1, kv[1]] " " kv[2] } }
END {
  n = split("dealt_ms deal_cpu_ms drag_steps drag_step_ms drag_step_p95_ms drag_step_max_ms drag_cpu_ms idle_cpu_ms_per_s", names, " ")
  split("Escape -> deal done (ms)|CPU of the deal (ms)|drag steps answered (of 40)|drag step (ms)|drag step, 95th percentile (ms)|drag step, longest (ms)|CPU of the drag (ms)|CPU while idle (ms per s)", labels, "|")
  printf "%-34s %-22s %-22s %s\n", "figure", "solver on", "solver off", "on / off"
  for (k = 1; k <= n; k++) {
    a = v["on", names[k]]; b = v["off", names[k]]
    printf "%-34s %-22s %-22s", labels[k], median(a) " (" range(a) ")", median(b) " (" range(b) ")"
    if (median(b) + 0 > 0) printf " %.3f", median(a) / median(b)
    printf "\n"
  }
}' "$work/results"

#!/usr/bin/env bash
# Measures Kelto Solitaire as a player sees it, side by side with a bare Qt window: builds
# the program and the probe, starts a private Xvfb at 1280 x 1024 without a window manager,
# runs the programs in turn (game, bare window, game with animation off; again and again),
# and prints the medians and ranges.
#
#   tools/perf/probe.sh [-n RUNS] [--display N] [--screen WxH] [--sizes WxH,WxH] [--scale F]
#                       [--game ID] [--game-env NAME=VALUE] [--build DIR] [--program PATH]
#                       [--peer 'NAME=COMMAND']...
#
# -n RUNS        rounds of runs (default 7)
# --display N    start the private Xvfb as display :N (default: a free number Xvfb picks)
# --screen WxH   the size of the private Xvfb's screen (default 1280x1024)
# --sizes LIST   the window sizes each program is resized to in turn, after the deal
#                (default: the screen's size, then 1024x768 or, on a larger screen, four
#                fifths of it across and three quarters down)
# --scale F      every program runs with QT_SCALE_FACTOR=F
# --game ID      the game dealt at the first start (0 Solitaire ... 6 Yukon; default 0)
# --game-env NAME=VALUE  the game runs with this in its environment (KELTO_DIRECT_PIXELS=0);
#                may be given more than once
# --build DIR    build folder (default build-perf); the game, probe and bare window are built there
# --program PATH measure this game binary instead of the one built (e.g. an older build)
# --peer 'NAME=COMMAND'  also measure another program (start-up, memory, resizes), in turn
#                with the others; may be given more than once
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

runs=7
display=
screen=1280x1024
sizes=
scale=
game_id=
game_env=()
build=build-perf
program=
peers=()
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --game) game_id=$2; shift 2 ;;
    --game-env) game_env+=("$2"); shift 2 ;;
    --build) build=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --peer) peers+=("$2"); shift 2 ;;
    *) echo "usage: $0 [-n RUNS] [--display N] [--screen WxH] [--sizes WxH,WxH] [--scale F] [--game ID] [--game-env NAME=VALUE] [--build DIR] [--program PATH] [--peer 'NAME=COMMAND']..." >&2
       exit 2 ;;
  esac
done
if ! [[ $screen =~ ^([0-9]+)x([0-9]+)$ ]]; then
  echo "--screen wants WIDTHxHEIGHT, not $screen" >&2
  exit 2
fi
screen_w=${BASH_REMATCH[1]}
screen_h=${BASH_REMATCH[2]}
if [ -z "$sizes" ]; then
  if [ "$screen" = 1280x1024 ]; then
    sizes=1280x1024,1024x768
  else
    sizes=${screen},$((screen_w * 4 / 5))x$((screen_h * 3 / 4))
  fi
fi
if [ -n "$game_id" ] && ! [[ $game_id =~ ^[0-6]$ ]]; then
  echo "--game wants a game id from 0 to 6, not $game_id" >&2
  exit 2
fi

source scripts/deps.sh
kelto_install_missing "${KELTO_PACKAGES[@]}" "${KELTO_PROBE_PACKAGES[@]}"

# KELTO_PERF_PROBE makes the probe's libraries a requirement of the build, so that one still
# missing stops it here with its name rather than as a target that is not there.
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTO_PERF_PROBE=ON \
  >"$build/probe-configure.log" 2>&1 ||
  ! cmake --build "$build" -j "$(kelto_jobs)" \
    --target kelto-solitaire kelto-perf-probe kelto-perf-bare >"$build/probe-build.log" 2>&1; then
  echo "Building the probe failed:" >&2
  tail -n 30 "$build/probe-configure.log" "$build/probe-build.log" 2>/dev/null >&2
  exit 1
fi
probe=$root/$build/tools/perf/kelto-perf-probe
bare=$root/$build/tools/perf/kelto-perf-bare
game=${program:-$root/$build/kelto-solitaire}

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the number asked for, or a free one that Xvfb picks and writes.
if [ -n "$display" ]; then
  Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
else
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
fi
xvfb_pid=$!
for _ in $(seq 100); do
  if [ -n "$display" ]; then
    [ -S "/tmp/.X11-unix/X$display" ] && echo "$display" >"$work/display"
  fi
  [ -s "$work/display" ] && break
  sleep 0.1
done
number=$(cat "$work/display")
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
export DBUS_SESSION_BUS_ADDRESS=disabled:
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
if [ -n "$scale" ]; then export QT_SCALE_FACTOR=$scale; fi

# Each game run starts from no settings and no kept game (the first start: Solitaire,
# 800 x 600, a fresh deal, animation on) or from settings with animation off.
run_game() {
  local animation=$1
  local config=$work/config
  rm -rf "$config"
  mkdir -p "$config/Orvane"
  local conf="$config/Orvane/Kelto Solitaire.conf"
  if [ -n "$game_id" ]; then printf 'GameId=%s\n' "$game_id" >>"$conf"; fi
  if [ "$animation" = off ]; then
    printf '[Tabletop]\nAnimation=0\n' >>"$conf"
  fi
  local resizes=$sizes
  [ "$animation" = off ] && resizes=
  env "${game_env[@]}" XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config/state" \
    "$probe" --escape --sizes "$resizes" -- "$game" 2>>"$work/stderr"
}

results=$work/results
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 1; i <= runs; i++)); do
  printf 'round %d of %d\r' "$i" "$runs" >&2
  echo "kelto $(run_game on)" >>"$results"
  echo "bare $("$probe" --sizes "$sizes" -- "$bare" 2>>"$work/stderr")" >>"$results"
  echo "kelto-anim-off $(run_game off)" >>"$results"
  for peer in "${peers[@]}"; do
    # shellcheck disable=SC2086 # the peer's command is split into words on purpose
    echo "${peer%%=*} $(XDG_CONFIG_HOME=$work/peer-config "$probe" --sizes "$sizes" -- ${peer#*=} 2>>"$work/stderr")" \
      >>"$results"
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo >&2

echo "Kelto Solitaire against a bare Qt window (tools/perf/bare_window.cpp), Xvfb ${screen/x/ x }, no window manager${scale:+, QT_SCALE_FACTOR=$scale}"
echo "game id ${game_id:-0} at the first start${game_env[*]:+, the game with ${game_env[*]}}"
echo "$runs interleaved rounds; median (min..max) of each figure"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "load average (1, 5, 15 min): $load_before before, $load_after after"
echo "game: $game"
echo

awk -v peers="$(for p in "${peers[@]}"; do printf '%s ' "${p%%=*}"; done)" -v sizes="$sizes" '
function median(list, n,    a, i, j, t) {
  n = split(list, a, " ")
  for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
  if (n == 0) return ""
  return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function lo(list, n, a, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 < m + 0) m = a[i]; return m }
function hi(list, n, a, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 > m + 0) m = a[i]; return m }
{
  who = $1
  for (f = 2; f <= NF; f++) {
    split($f, kv, "=")
    if (kv[2] == "-") continue
    v = kv[2]
    if (kv[1] ~ /_kib$/) { v = sprintf("%.1f", v / 1024); kv[1] = substr(kv[1], 1, length(kv[1]) - 4) "_mib" }
    values[who, kv[1]] = values[who, kv[1]] " " v
  }
}
END {
  namelist = "mapped_ms shown_ms start_cpu_ms closed_ms cards_after_close_ms dealt_ms deal_cpu_ms rss_mib idle_cpu_ms_per_s"
  labellist = "exec -> first window mapped (ms)|exec -> all shown at start painted (ms)|CPU until then (ms)|Escape -> box closed (ms)|box closed -> first frame with cards (ms)|Escape -> deal done (ms)|CPU from Escape to deal done (ms)|resident memory after start / deal (MiB)|CPU while idle (ms per s)"
  count = split(sizes, resized, ",")
  for (s = 1; s <= count; s++) {
    namelist = namelist " resize_" resized[s] "_ms resize_" resized[s] "_cpu_ms"
    shown = resized[s]; sub("x", " x ", shown)
    labellist = labellist "|resize to " shown " -> repaint done (ms)|CPU of that resize (ms)"
  }
  namelist = namelist " rss_resized_mib"
  labellist = labellist "|resident memory after the resizes (MiB)"
  total = split(namelist, names, " ")
  split(labellist, labels, "|")
  n = split("kelto kelto-anim-off bare " peers, progs, " ")
  printf "%-46s", "figure"
  for (p = 1; p <= n; p++) printf " %-24s", progs[p]
  printf " %s\n", "kelto / bare"
  for (k = 1; k <= total; k++) {
    printf "%-46s", labels[k]
    for (p = 1; p <= n; p++) {
      l = values[progs[p], names[k]]
      if (l == "") { printf " %-24s", "-"; continue }
      printf " %-24s", sprintf("%s (%s..%s)", median(l), lo(l), hi(l))
    }
    a = values["kelto", names[k]]; b = values["bare", names[k]]
    if (a != "" && b != "" && median(b) + 0 > 0) printf " %.2f", median(a) / median(b)
    printf "\n"
  }
}' "$results"

if [ -s "$work/stderr" ] && grep -qv 'XDG_RUNTIME_DIR\|^$' "$work/stderr"; then
  echo
  echo "messages from the programs:"
  grep -v 'XDG_RUNTIME_DIR' "$work/stderr" | sort | uniq -c | head -20
fi

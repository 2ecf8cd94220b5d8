#!/usr/bin/env bash
# compare-kpat.sh [-n DEALS] [-l LIMIT_MS] [-b BUILD_DIR] [-o OUT_DIR] [-f FAMILIES]
#
# Runs KDE's KPatience solver (kpat --solve, on its own deals 1..DEALS) and kelto-solve (on
# ours, one thread) side by side, one process at a time, for the game families both have:
# Klondike draw 1 against Solitaire's "Deal Singles", Klondike draw 3 against Solitaire,
# and Yukon against Yukon (FAMILIES, a comma-separated list of draw1, draw3 and yukon,
# picks some of them). Prints, for each, the share of
# deals each decides (won or lost) and the median and 95th percentile of each one's own
# time per deal. Installs Debian's kpat when it is missing (with sudo when not root).
# KPatience's options live in a settings folder of this run's own, so the user's are left
# alone.
set -euo pipefail

deals=1000
limit=10000
build="$(cd "$(dirname "$0")/../.." && pwd)/build"
out=""
families="draw1,draw3,yukon"
while getopts "n:l:b:o:f:" option; do
  case "$option" in
    n) deals="$OPTARG" ;;
    l) limit="$OPTARG" ;;
    b) build="$OPTARG" ;;
    o) out="$OPTARG" ;;
    f) families="$OPTARG" ;;
    *) echo "usage: $0 [-n DEALS] [-l LIMIT_MS] [-b BUILD_DIR] [-o OUT_DIR] [-f FAMILIES]" >&2; exit 2 ;;
  esac
done
[[ "$deals" =~ ^[0-9]+$ && "$limit" =~ ^[0-9]+$ ]] || { echo "$0: -n and -l take numbers" >&2; exit 2; }

solve="$build/tools/solve/kelto-solve"
[[ -x "$solve" ]] || { echo "$0: no $solve; build first" >&2; exit 2; }

kpat=""
for candidate in kpat /usr/games/kpat; do
  if command -v "$candidate" >/dev/null 2>&1; then kpat="$(command -v "$candidate")"; break; fi
done
if [[ -z "$kpat" ]]; then
  sudo=""
  [[ "$(id -u)" -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq kpat >/dev/null
  kpat=/usr/games/kpat
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[[ -n "$out" ]] && mkdir -p "$out"

# kpat GAME_ID SETTINGS: per-deal lines "N won|lost|unknown (T ms)" of kpat's own deals.
run_kpat() {
  local dealer="$1" settings="$2" file="$3"
  mkdir -p "$work/config"
  printf '[General Settings]\n%s\n' "$settings" > "$work/config/kpatrc"
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$kpat" --solve "$dealer" --start 1 --end "$deals" 2>/dev/null | grep -E '^[0-9]+ ' > "$file" || true
}

# Prints "decided% median p95" of a list of "verdict ms" lines.
figures() {
  sort -k2 -g "$1" | awk '
    { verdict[NR] = $1; ms[NR] = $2; if ($1 != "undecided") decided++ }
    END {
      n = NR; if (n == 0) { print "0 0 0 0"; exit }
      m = int((n + 1) / 2); p = int(0.95 * n + 0.999999); if (p < 1) p = 1
      printf "%d %.1f %.2f %.2f\n", n, 100 * decided / n, ms[m], ms[p]
    }'
}

printf '%-28s %-9s %6s %9s %9s %9s\n' "game" "program" "deals" "decided%" "median ms" "p95 ms"
compare() {
  local name="$1" dealer="$2" settings="$3" game="$4" variation="$5"
  local tag="${name//[^A-Za-z0-9]/-}"
  run_kpat "$dealer" "$settings" "$work/kpat-$tag.txt"
  # kpat: "N won (T ms)" -> "won T"
  sed -E 's/^[0-9]+ (won|lost|unknown) \(([0-9]+) ms\).*/\1 \2/; s/^unknown/undecided/' \
    "$work/kpat-$tag.txt" > "$work/kpat-$tag.v"
  "$solve" --game "$game" --variation "$variation" --deals "1-$deals" --jobs 1 \
    --limit-ms "$limit" > "$work/kelto-$tag.txt"
  grep -E '^[0-9]+ ' "$work/kelto-$tag.txt" |
    sed -E 's/^[0-9]+ (winnable|not winnable|undecided)( \([a-z]+\))? moves [0-9]+ positions [0-9]+ ms ([0-9.]+)$/\1 \3/; s/^not winnable/lost/' \
    > "$work/kelto-$tag.v"
  read -r kn kd km kp < <(figures "$work/kpat-$tag.v")
  read -r on od om op < <(figures "$work/kelto-$tag.v")
  printf '%-28s %-9s %6s %9s %9s %9s\n' "$name" "kpat" "$kn" "$kd" "$km" "$kp"
  printf '%-28s %-9s %6s %9s %9s %9s\n' "" "kelto" "$on" "$od" "$om" "$op"
  [[ -n "$out" ]] && cp "$work/kpat-$tag.txt" "$work/kelto-$tag.txt" "$out/"
  return 0
}

# KPatience reads whether Klondike deals one card or three from its settings, whichever
# Klondike id it is asked to solve.
for family in ${families//,/ }; do
  case "$family" in
    draw1) compare "Klondike draw 1/Singles" 18 "KlondikeEasy=true" solitaire 1 ;;
    draw3) compare "Klondike draw 3/Standard" 18 "KlondikeEasy=false" solitaire 0 ;;
    yukon) compare "Yukon" 10 "" yukon 0 ;;
    *) echo "$0: no family $family" >&2; exit 2 ;;
  esac
done

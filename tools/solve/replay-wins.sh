#!/usr/bin/env bash
# replay-wins.sh -g GAME [-v VARIATION] -d A-B [-j JOBS] [-l LIMIT_MS] [-b BUILD_DIR]
# replay-wins.sh -f SOLVED [-j JOBS] [-b BUILD_DIR]
#
# Solves deals A..B with kelto-solve --script (or takes what an earlier kelto-solve
# --script wrote to SOLVED) and plays every win through the real program with the
# scripted driver (kelto-drive), on every core: each win must end in the program's own
# win announcement, with no line of its script refused. Prints how many wins were played
# and how many were announced; exits 1 when any was not.
set -euo pipefail

game=""
variation=0
range=""
jobs="$(nproc)"
limit=10000
build="$(cd "$(dirname "$0")/../.." && pwd)/build"
solved=""
while getopts "g:v:d:j:l:b:f:" option; do
  case "$option" in
    g) game="$OPTARG" ;;
    v) variation="$OPTARG" ;;
    d) range="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    l) limit="$OPTARG" ;;
    b) build="$OPTARG" ;;
    f) solved="$OPTARG" ;;
    *) echo "usage: $0 -g GAME [-v VARIATION] -d A-B [-j JOBS] [-l LIMIT_MS]" >&2; exit 2 ;;
  esac
done
[[ ( -n "$solved" || ( -n "$game" && "$range" =~ ^[0-9]+-[0-9]+$ ) ) && "$jobs" =~ ^[0-9]+$ &&
   "$variation" =~ ^[0-9]+$ ]] ||
  { echo "usage: $0 -g GAME [-v VARIATION] -d A-B [-j JOBS] [-l LIMIT_MS]" >&2; exit 2; }

solve="$build/tools/solve/kelto-solve"
drive="$build/tools/drive/kelto-drive"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [[ -n "$solved" ]]; then
  [[ -r "$solved" ]] || { echo "$0: cannot read $solved" >&2; exit 2; }
  cp -- "$solved" "$work/solved.txt"
else
  "$solve" --game "$game" --variation "$variation" --deals "$range" --jobs "$jobs" \
    --limit-ms "$limit" --script > "$work/solved.txt"
fi

# Each win's script begins with "# deal N"; the wins go to the driver in batches, each a
# script of its own that starts the program once and then plays one deal after another.
awk -v dir="$work" -v per=25 '
  /^# deal / { wins++; batch = int((wins - 1) / per); file = dir "/batch-" batch ".drive";
               if ((wins - 1) % per == 0) header = 1; else header = 0; inwin = 1; next }
  /^[0-9]+ / { inwin = 0; next }
  /^#/ { next }
  inwin {
    if (!header && ($1 == "start" || $1 == "command" || $1 == "store")) next
    print >> file
  }
  END { print wins + 0 > (dir "/wins") }
' "$work/solved.txt"
wins="$(cat "$work/wins")"
if [[ "$wins" -eq 0 ]]; then
  echo "no wins to play"
  exit 0
fi

check() {
  local script="$1"
  local expected
  expected="$(grep -c '^deal ' "$script")"
  local output
  output="$("$drive" "$script" 2>/dev/null || true)"
  local announced
  announced="$(grep -c '"Congratulations!" "You won this game!"' <<< "$output" || true)"
  local refused
  refused="$(grep -c '^error:' <<< "$output" || true)"
  echo "$expected $announced $refused $script"
}
export -f check
export drive
ls "$work"/batch-*.drive | xargs -P "$jobs" -I{} bash -c 'check "$@"' _ {} > "$work/results"

awk -v wins="$wins" '
  { played += $1; announced += $2; refused += $3; if ($1 != $2 || $3 != 0) bad = bad " " $4 }
  END {
    printf "wins played %d, announced %d, lines refused %d\n", played, announced, refused
    if (played != wins || announced != wins || refused != 0) { print "failed batches:" bad; exit 1 }
  }' "$work/results"

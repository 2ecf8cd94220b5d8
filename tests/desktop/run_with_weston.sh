#!/usr/bin/env bash
# Runs a command under a Wayland compositor of its own (weston with its headless backend,
# no screen needed) on Qt's Wayland platform, and takes the compositor down afterwards.
# Exits 77 (skipped) when weston, its headless backend or Qt's Wayland platform is
# missing. KELTO_WESTON_SCALE, when set, is the output's scale (a whole number).
set -u
if ! command -v weston >/dev/null; then
  echo "weston is missing: the Wayland tests are skipped" >&2
  exit 77
fi
backend=$(find /usr/lib /usr/local/lib -name headless-backend.so -path '*weston*' 2>/dev/null | head -n 1)
if [ -z "$backend" ]; then
  echo "weston's headless backend is missing: the Wayland tests are skipped" >&2
  exit 77
fi
if ! find /usr/lib /usr/local/lib -name 'libqwayland-generic.so' -path '*qt6*' 2>/dev/null | grep -q .; then
  echo "Qt's Wayland platform (qt6-wayland) is missing: the Wayland tests are skipped" >&2
  exit 77
fi

work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work
socket=kelto-test-$$
# A configuration of our own: no panel or background client to wait for, whatever the
# user running the tests has set up.
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
[output]
name=headless
scale=${KELTO_WESTON_SCALE:-1}
INI
weston --config="$work/weston.ini" --backend=headless-backend.so --socket="$socket" \
  --width=1280 --height=1024 --scale="${KELTO_WESTON_SCALE:-1}" --debug \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
  [ -S "$work/$socket" ] && break
  sleep 0.05
done
if [ ! -S "$work/$socket" ]; then
  echo "weston did not start:" >&2
  cat "$work/weston.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY=$socket
unset DISPLAY
QT_QPA_PLATFORM=wayland "$@"

#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, managed by openbox, and takes both down
# afterwards. Xvfb picks a free display number itself. Exits 77 (skipped) when Xvfb,
# openbox or xprop is missing. KELTO_X_RESOURCES, when set, is what the display's X
# resources say (as xrdb would set them: "Xft.dpi: 192" for a screen of 192 dots an inch).
set -u
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: the window manager tests are skipped" >&2
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=
wm=
cleanup() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# The default configuration, whatever the user running the tests has set up.
XDG_CONFIG_HOME="$work" HOME="$work" openbox --sm-disable 2>"$work/openbox.log" &
wm=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  echo "openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

if [ -n "${KELTO_X_RESOURCES:-}" ]; then
  # Set once the window manager holds the display: the server forgets them when its last
  # client leaves. Laid out as xrdb leaves them, a tab after each name's colon: Qt reads
  # only that form.
  resources=$(printf '%s\n' "$KELTO_X_RESOURCES" | sed 's/:[[:space:]]*/:\t/')
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$resources"$'\n'
fi

QT_QPA_PLATFORM=xcb "$@"

#!/usr/bin/env bash
# The table as a screen reader reads it, in the real window: run on a display with a window
# manager (run_with_window_manager.sh), it starts a session bus of its own
# (dbus-run-session, which starts the accessibility bus when asked for it), starts the
# program with Qt's accessibility on, and accessibility_check.py reads it over AT-SPI and
# presses keys with xdotool. Exits 77 (skipped) when a tool is missing.
set -u
program=$1
python=/usr/bin/python3
for tool in xdotool "$python" dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: the accessibility check is skipped" >&2
    exit 77
  fi
done
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
  echo "pyatspi is missing: the accessibility check is skipped" >&2
  exit 77
fi
if [ -z "${KELTO_OWN_SESSION_BUS:-}" ]; then
  # Never the bus of the desktop this runs on: a bus of the check's own, gone with it.
  KELTO_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
app=
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A first start of its own: no settings, no kept game.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
"$program" 2>"$work/program.log" &
app=$!
"$python" "$(dirname "$0")/accessibility_check.py" "$app"
status=$?
if [ $status -eq 0 ]; then
  # The check ended with Ctrl+Q: the program has quit by itself, and well.
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app" 2>/dev/null; then
    echo "FAIL the program is still running after Ctrl+Q" >&2
    status=1
  else
    wait "$app"
    code=$?
    app=
    if [ $code -ne 0 ]; then
      echo "FAIL the program quit with status $code" >&2
      status=1
    fi
  fi
fi
if [ $status -ne 0 ]; then
  echo "--- program's output:" >&2
  cat "$work/program.log" >&2
fi
exit $status

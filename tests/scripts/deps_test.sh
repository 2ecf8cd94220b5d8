#!/usr/bin/env bash
# kelto_install_missing (scripts/deps.sh) against stand-ins: dpkg-query answers from a list
# of installed packages, apt-get installs into it (or fails as told) and notes how it was
# called, and id says root, so no sudo is asked for.
#   deps_test.sh scripts/deps.sh
set -u
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg=${!#}
if grep -qx "$pkg" "$STUB_DIR/installed"; then printf 'install ok installed'; else exit 1; fi
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_DIR/calls"
# Another apt holds the lock until this one says it waits for it.
if [ -e "$STUB_DIR/locked" ] && [[ " $* " != *" DPkg::Lock::Timeout="* ]]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
  exit 100
fi
for arg in "$@"; do
  case $arg in
    update) [ -e "$STUB_DIR/update-fails" ] && exit 100; exit 0 ;;
  esac
done
for arg in "$@"; do
  case $arg in
    -*|install|DPkg::*) ;;
    *) grep -qx "$arg" "$STUB_DIR/unavailable" 2>/dev/null || echo "$arg" >>"$STUB_DIR/installed" ;;
  esac
done
STUB
cat >"$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo 0
STUB
chmod +x "$work/bin/"*
export STUB_DIR=$work PATH="$work/bin:$PATH"

failures=0
# check NAME EXPECTED_STATUS SETUP... : runs kelto_install_missing a b c in a shell with
# set -e, as ./run, ./test and the probe run it, after SETUP, and compares its status.
check() {
  local name=$1 expected=$2
  shift 2
  rm -f "$work/installed" "$work/calls" "$work/locked" "$work/update-fails" "$work/unavailable"
  touch "$work/installed"
  "$@"
  bash -c 'set -euo pipefail; source "$1"; kelto_install_missing a b c' _ "$deps" \
    >"$work/out" 2>&1
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: $name: status $status, expected $expected"
    sed 's/^/  | /' "$work/out"
    failures=$((failures + 1))
    return 1
  fi
  echo "ok: $name"
}
installed() { for p in "$@"; do echo "$p" >>"$work/installed"; done; }
all_installed() { for p in a b c; do grep -qx "$p" "$work/installed" || return 1; done; }

check "nothing missing asks apt nothing" 0 installed a b c &&
  { [ ! -e "$work/calls" ] || { echo "FAIL: apt-get was called"; failures=$((failures + 1)); }; }

check "what is missing is installed" 0 installed b &&
  { grep -q "install .*a c" "$work/calls" || { echo "FAIL: a and c not asked for"; failures=$((failures + 1)); }; }

check "another apt at work is waited for" 0 touch "$work/locked" &&
  { all_installed || { echo "FAIL: not installed after the lock"; failures=$((failures + 1)); }; }

check "lists that cannot be refreshed still let the install go on" 0 touch "$work/update-fails" &&
  { all_installed || { echo "FAIL: not installed"; failures=$((failures + 1)); }; }

check "a package still missing afterwards fails, by name" 1 eval 'echo b >"$work/unavailable"' &&
  { grep -q "Could not install: b" "$work/out" || { echo "FAIL: b not named"; failures=$((failures + 1)); }; }

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"

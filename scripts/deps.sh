# Sourced by ./run and ./test: installs the Debian packages the project needs that are
# missing, and no others. Needs root or sudo only when something is missing.

# What building and running need (the build configures the tests and benchmarks too).
# qt6-base-private-dev: the header of the platform's store of a window's pixels.
KELTO_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev
  libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
)

# What ./test adds: a virtual X display with a window manager for the tests of the
# program's windows (openbox, xprop to see it has started, xdotool for the keys a test
# presses), a Wayland compositor that runs headless with Qt's Wayland platform for the
# same tests under Wayland, screenshot tools for looking at the program, and clang with
# its libFuzzer runtime for the fuzzing targets.
KELTO_TEST_PACKAGES=(
  xvfb xauth x11-apps x11-utils openbox xdotool imagemagick
  weston qt6-wayland
  clang-14 libclang-rt-14-dev
  dbus at-spi2-core python3-pyatspi
)

# What tools/perf/probe.sh adds: its own X server, and the X client libraries (DAMAGE and
# XTEST) the probe is built with.
KELTO_PROBE_PACKAGES=(
  xvfb libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
)

kelto_package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs the packages named (all of KELTO_PACKAGES when none are) that are missing, and
# fails, naming them, when some are still missing afterwards. Another apt at work is waited
# for; package lists that cannot be refreshed leave the install to the lists already there.
kelto_install_missing() {
  local wanted=("$@")
  if [ ${#wanted[@]} -eq 0 ]; then
    wanted=("${KELTO_PACKAGES[@]}")
  fi
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    kelto_package_installed "$pkg" || missing+=("$pkg")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  local wait=(-o DPkg::Lock::Timeout=600)
  if ! "${sudo[@]}" apt-get "${wait[@]}" update -q; then
    echo "The package lists could not be refreshed; installing from the lists there are." >&2
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -q \
    --no-install-recommends "${missing[@]}" || true
  local still=()
  for pkg in "${missing[@]}"; do
    kelto_package_installed "$pkg" || still+=("$pkg")
  done
  if [ ${#still[@]} -gt 0 ]; then
    echo "Could not install: ${still[*]}" >&2
    return 1
  fi
}

# The number of build jobs: $KELTO_JOBS when set, else one per processor.
kelto_jobs() {
  if [ -n "${KELTO_JOBS:-}" ]; then
    echo "$KELTO_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}

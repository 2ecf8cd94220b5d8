# Sourced by ./run and ./test: installs the Debian packages the project needs that are
# missing, and no others. Needs root or sudo only when something is missing.

# What building and running need (the build configures the tests and benchmarks too).
KELTO_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
)

# What ./test adds: a virtual X display with a window manager for the tests of the
# program's windows (openbox, xprop to see it has started, xdotool for the keys a test
# presses), screenshot tools for looking at the program, and clang with its libFuzzer
# runtime for the fuzzing targets.
KELTO_TEST_PACKAGES=(
  xvfb xauth x11-apps x11-utils openbox xdotool imagemagick
  clang-14 libclang-rt-14-dev
)

# Installs the packages named (all of KELTO_PACKAGES when none are) that are missing.
kelto_install_missing() {
  local wanted=("$@")
  if [ ${#wanted[@]} -eq 0 ]; then
    wanted=("${KELTO_PACKAGES[@]}")
  fi
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The number of build jobs: $KELTO_JOBS when set, else one per processor.
kelto_jobs() {
  if [ -n "${KELTO_JOBS:-}" ]; then
    echo "$KELTO_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}

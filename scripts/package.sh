#!/usr/bin/env bash
# Builds Kelto Solitaire for release and packs it as a Debian package:
#   scripts/package.sh [BUILD_DIR]     (default build-package)
# The .deb lands in BUILD_DIR; install it with `apt install ./kelto-solitaire_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# dpkg-shlibdeps (dpkg-dev) finds the packages of the libraries the program links.
kelto_install_missing "${KELTO_PACKAGES[@]}" dpkg-dev

build=${1:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELTO_TESTS=OFF -DKELTO_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j "$(kelto_jobs)" --target kelto-solitaire
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/kelto-solitaire_*.deb

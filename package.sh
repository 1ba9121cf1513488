#!/usr/bin/env bash
# Installs what building the Debian package needs, builds the game and makes
# the package build/brimblewick_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
cmake -S . -B build -DBUILD_TESTING=OFF
cmake --build build --parallel "$(nproc)"
rm -f build/brimblewick_*.deb
(cd build && cpack -G DEB)

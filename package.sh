#!/usr/bin/env bash
# Installs what building the Debian package needs, builds the game and makes
# the package build/package/brimblewick_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

build=build/package
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
# The package's files are dated by the last commit unless SOURCE_DATE_EPOCH
# says otherwise, so that the same sources give the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
# Only what the package holds: no tests, no benchmarks.
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DBRIMBLEWICK_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/brimblewick_*.deb
# CPack gives the package's members the modes of the files it writes, so
# the package is made with umask 022, as Debian's own package builds are.
(cd "$build" && umask 022 && cpack -G DEB)

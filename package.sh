#!/usr/bin/env bash
# Installs what building the Debian package needs, builds the game and makes
# the package build/package/brimblewick_<version>_<arch>.deb.
source "$(dirname "$0")/scripts/command.sh"
cd "$BRIMBLEWICK_ROOT"

build=build/package
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
# The package's files are dated by the last commit unless SOURCE_DATE_EPOCH
# says otherwise, so that the same sources give the same package.
default_source_date_epoch
# Only what the package holds: no tests, no benchmarks.
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DBRIMBLEWICK_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/brimblewick_*.deb
# CPack gives the package's members the modes of the files it writes, so
# the package is made with umask 022, as Debian's own package builds are.
(cd "$build" && umask 022 && cpack -G DEB)

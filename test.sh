#!/usr/bin/env bash
# Installs what the tests need, builds Brimblewick and runs its tests.
#
#   ./test.sh            every stage below, in order
#   ./test.sh STAGE...   only the named stages
#
# Stages:
#   core       the optimised build and all its tests (display tests start
#              their own Xvfb server)
#   sanitize   the tests that need no display, built with AddressSanitizer
#              and UndefinedBehaviorSanitizer
#   package    builds the Debian package and checks it without installing
#              it: apt-get --simulate, lintian, desktop-file-validate,
#              appstreamcli, the manual pages, and the programs unpacked into
#              a temporary folder played under Xvfb; then builds two clean
#              clones of the last commit and checks that they give the same
#              package, byte for byte, and the same as the one checked (when
#              everything is committed)
#   windows    the Windows build under Wine (about 1 GiB of packages the
#              first time, and a private 32-bit Wine of 1.5 GiB in the cache):
#              cross-builds both .exe files and ZIPs with build-windows.sh,
#              checks the ZIPs, plays the .exe of each ZIP through the
#              end-to-end tests, plays the same script on each and on the
#              Linux build, and builds two clean clones to the same bytes
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

jobs=$(nproc)

stage_core() {
    cmake -S . -B build -DBUILD_TESTING=ON
    cmake --build build --parallel "$jobs"
    ctest --test-dir build --output-on-failure --no-tests=error --parallel "$jobs"
}

stage_sanitize() {
    cmake -S . -B build-sanitize -DBUILD_TESTING=ON -DBRIMBLEWICK_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=Debug
    cmake --build build-sanitize --parallel "$jobs"
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error --parallel "$jobs" \
        --label-regex '^unit$'
}

stage_package() {
    ensure_packages "${PACKAGING_PACKAGES[@]}"
    # Built as package.sh builds the package (the default build type).
    cmake -S . -B build-package -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build-package --parallel "$jobs"
    rm -f build-package/brimblewick_*.deb
    # Dated by the last commit and made with umask 022, as package.sh does.
    (cd build-package && umask 022 &&
        SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} cpack -G DEB)
    tests/package/package_test.sh build-package/brimblewick_*.deb \
        build-package/tests/package/installed_game_test
    # The package just checked is one of those compared, unless it was built
    # from changes not committed yet.
    if [ -z "$(git status --porcelain)" ]; then
        tests/package/reproducible_test.sh . build-package/brimblewick_*.deb
    else
        echo "The working tree has changes not committed: the package just checked" \
            "is left out of the reproducibility check"
        tests/package/reproducible_test.sh
    fi
}

stage_windows() {
    ensure_packages "${WINDOWS_PACKAGES[@]}"
    ./build-windows.sh build-windows
    local wine32 prefix32 prefix64
    wine32=$(source scripts/windows-wine.sh && wine32_program)
    prefix32=$(source scripts/windows-wine.sh && wine_prefix "$wine32")
    prefix64=$(source scripts/windows-wine.sh && wine_prefix wine)
    # The tests play the programs in the release ZIPs (build-windows.sh
    # leaves one of each).
    cmake -S . -B build-windows/linux -DBUILD_TESTING=ON \
        -DBRIMBLEWICK_WINDOWS_ZIP_i686="$(echo "$PWD"/build-windows/brimblewick-*-windows-i686.zip)" \
        -DBRIMBLEWICK_WINE_i686="$wine32" -DBRIMBLEWICK_WINE_PREFIX_i686="$prefix32" \
        -DBRIMBLEWICK_WINDOWS_ZIP_x86_64="$(echo "$PWD"/build-windows/brimblewick-*-windows-x86_64.zip)" \
        -DBRIMBLEWICK_WINE_x86_64=wine -DBRIMBLEWICK_WINE_PREFIX_x86_64="$prefix64"
    cmake --build build-windows/linux --parallel "$jobs" \
        --target brimblewick game_e2e_test platform_comparison_test
    ctest --test-dir build-windows/linux --output-on-failure --no-tests=error --parallel "$jobs" \
        --label-regex '^windows$'
}

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
    sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
    exit 0
fi

all_stages=(core sanitize package windows)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    if ! declare -F "stage_$stage" >/dev/null; then
        echo "Unknown stage '$stage'; the stages are: ${all_stages[*]}" >&2
        exit 2
    fi
done

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
for stage in "${stages[@]}"; do
    echo "=== $stage ==="
    "stage_$stage"
done

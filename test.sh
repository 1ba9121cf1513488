#!/usr/bin/env bash
# Installs what the tests need, builds Brimblewick and runs its tests.
#
#   ./test.sh [-v] [STAGE...]
#
# Runs every stage below in order, or only the named ones. Each step prints
# one line (stage, what it does, result, time) and its output goes to the
# log file whose path is printed first. A step that runs tests fails when
# its runner exits non-zero or its report counts a failure or an error. A
# failing step shows the last lines of its output and ends its stage; the
# next stage still runs, and the run ends with a summary of the stages, with
# the tests each ran, passed, failed and skipped (a stage that ran none
# fails), and a last line of the totals, "N passed, N failed, N skipped";
# its status is a failure when anything failed. -v prints every step's
# output as it comes instead, and keeps no log.
#
# Stages:
#   core       shellcheck on every shell script, then the optimised build and
#              all its tests (display tests start their own Xvfb server)
#   sanitize   the tests that need no display, built with AddressSanitizer
#              and UndefinedBehaviorSanitizer
#   package    makes the Debian package with package.sh and checks it
#              without installing it: apt-get --simulate, lintian,
#              desktop-file-validate, appstreamcli, the manual pages, and the
#              programs unpacked into a temporary folder played under Xvfb;
#              then builds two clean clones of the last commit and checks
#              that they give the same package, byte for byte, and the same
#              as the one checked (when everything is committed)
#   windows    the Windows build under Wine (about 1 GiB of packages the
#              first time, and a private 32-bit Wine of 1.5 GiB in the cache):
#              cross-builds both .exe files and ZIPs with build-windows.sh,
#              checks the ZIPs, plays the .exe of each ZIP through the
#              end-to-end tests, plays the same script on each and on the
#              Linux build, and builds two clean clones to the same bytes
#   web        the browser build in headless Chromium (Emscripten, Chromium
#              and puppeteer-core the first time): the front end's test
#              suites and the GL subset's in a page, real input over a
#              probe window, the page without WebGL, on a high-DPI screen,
#              hidden and at rest, scripts played on it and on the Linux
#              build with every frame compared pixel for pixel, the check
#              that only the programs whose loops sleep carry Asyncify, and
#              that the page and the program use only the Module properties
#              their contract names
#
# Build folders: build/test (core), build/sanitize, build/package (made by
# package.sh), build-windows (build-windows.sh), build-windows/linux,
# build-web (the page, from build-web.sh), build/web-test (its browser
# build with the browser's tests) and build/web-linux.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/command.sh"
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
    sed -n '2,/^source /{/^source /d;s/^# \{0,1\}//;p}' "$0"
    exit 0
fi
cd "$BRIMBLEWICK_ROOT"
source scripts/web-toolchain.sh
# The steps, the log and the summary (install_packages, step, run_ctest,
# shell_test and run_test_stages).
source scripts/test_steps.sh

jobs=$(nproc)
test_build=build/test

# The core build; the package stage builds its check of the installed game
# here too.
configure_test_build() {
    cmake -S . -B "$test_build" -DBUILD_TESTING=ON
}

# Every shell script in the repository: the tracked files named *.sh and
# those that start with a shell's #! line.
shell_scripts() {
    local file
    git ls-files | while IFS= read -r file; do
        case "$file" in
        *.sh) echo "$file" ;;
        *)
            if [ -f "$file" ] && head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba)?sh$'; then
                echo "$file"
            fi
            ;;
        esac
    done
}

check_shell_scripts() {
    local scripts
    mapfile -t scripts < <(shell_scripts)
    shellcheck -x -S warning "${scripts[@]}"
}

stage_core() {
    step "check every shell script (shellcheck -x -S warning)" check_shell_scripts
    step "configure the optimised build ($test_build)" configure_test_build
    step "build the game, its tests and benchmarks" \
        cmake --build "$test_build" --parallel "$jobs"
    step "run the tests (ctest)" \
        run_ctest --test-dir "$test_build" --output-on-failure --no-tests=error --parallel "$jobs"
}

stage_sanitize() {
    step "configure the sanitizer build (build/sanitize)" \
        cmake -S . -B build/sanitize -DBUILD_TESTING=ON -DBRIMBLEWICK_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=Debug
    step "build it" cmake --build build/sanitize --parallel "$jobs"
    step "run the tests that need no display" \
        run_ctest --test-dir build/sanitize --output-on-failure --no-tests=error --parallel "$jobs" \
        --label-regex '^unit$'
}

check_package() {
    local debs=(build/package/brimblewick_*.deb)
    tests/package/package_test.sh "${debs[0]}" "$test_build/tests/package/installed_game_test"
}

# The package just checked is one of those compared, unless it was built
# from changes not committed yet.
check_reproducible_package() {
    local debs=(build/package/brimblewick_*.deb)
    if [ -z "$(git status --porcelain)" ]; then
        tests/package/reproducible_test.sh . "${debs[0]}"
    else
        echo "The working tree has changes not committed: the package just checked" \
            "is left out of the reproducibility check"
        tests/package/reproducible_test.sh
    fi
}

stage_package() {
    step "install the packaging tools" install_packages "${PACKAGING_PACKAGES[@]}"
    step "make the Debian package (package.sh)" ./package.sh
    step "configure the test build ($test_build)" configure_test_build
    step "build the check of the installed game" \
        cmake --build "$test_build" --parallel "$jobs" --target installed_game_test
    step "check the package" shell_test check_package
    step "build it from two clean clones, compare" shell_test check_reproducible_package
}

# The Linux build of the windows stage, told where each .exe is and which
# Wine and Wine prefix runs it; the Wines are made the first time.
configure_windows_tests() {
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
}

stage_windows() {
    step "install mingw-w64 and Wine" install_packages "${WINDOWS_PACKAGES[@]}"
    step "cross-build both .exe files and ZIPs (build-windows.sh)" ./build-windows.sh build-windows
    step "make the Wines, configure build-windows/linux" configure_windows_tests
    step "build the Linux game and the tests it needs" \
        cmake --build build-windows/linux --parallel "$jobs" \
        --target brimblewick game_e2e_test platform_comparison_test
    step "run the Windows tests under Wine" \
        run_ctest --test-dir build-windows/linux --output-on-failure --no-tests=error \
        --parallel "$jobs" --label-regex '^windows$'
}

# The browser build with its tests (build-web.sh's, with the tests), and the
# desktop build the web stage plays the same scripts on.
web_build=build/web-test
web_linux_build=build/web-linux

# The desktop build of the web stage, told where the browser build's tests
# are and where puppeteer-core is (installed into the cache the first time).
configure_web_tests() {
    local modules
    modules=$(web_node_modules)
    cmake -S . -B "$web_linux_build" -DBUILD_TESTING=ON \
        -DBRIMBLEWICK_WEB_BUILD="$PWD/$web_build/web" -DBRIMBLEWICK_NODE_MODULES="$modules"
}

# web_tests_listed [CTEST_OPTION...]: the tests of the web stage's desktop
# build named web.*, one a line, sorted.
web_tests_listed() {
    ctest --test-dir "$web_linux_build" --show-only "$@" |
        sed -n 's/^ *Test *#[0-9]*: \(web\..*\)$/\1/p' | sort
}

# Every browser test carries the label the stage runs by (the helpers in
# web/tests/linux/CMakeLists.txt give it): one without would never run.
check_web_test_labels() {
    local unlabelled
    unlabelled=$(comm -23 <(web_tests_listed) <(web_tests_listed --label-regex '^web$'))
    if [ -n "$unlabelled" ]; then
        echo "Not labelled web, so never run by ./test.sh web (add them with brimblewick_web_test):"
        echo "$unlabelled"
        return 1
    fi
}

stage_web() {
    step "install Emscripten, Chromium and GoogleTest's sources" \
        install_packages "${WEB_TEST_PACKAGES[@]}"
    step "build the browser game (build-web.sh)" \
        env BRIMBLEWICK_WEB_TESTING=ON ./build-web.sh build-web
    step "build the front end's test suites for the browser" \
        web_cmake --build "$web_build" --parallel "$jobs" --target web_tests
    step "install puppeteer-core, configure $web_linux_build" configure_web_tests
    step "build the Linux game and the play recorder" \
        cmake --build "$web_linux_build" --parallel "$jobs" --target brimblewick web_play_recorder
    step "check that every web.* test is labelled web" check_web_test_labels
    step "run the browser tests in headless Chromium" \
        run_ctest --test-dir "$web_linux_build" --output-on-failure --no-tests=error --parallel "$jobs" \
        --label-regex '^web$'
}

stage_setup() {
    step "install the Debian packages for building and testing" \
        install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
}

all_stages=(core sanitize package windows web)

run_test_stages "$@"

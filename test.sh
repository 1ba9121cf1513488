#!/usr/bin/env bash
# Installs what the tests need, builds Brimblewick and runs its tests.
#
#   ./test.sh [-v] [STAGE...]
#
# Runs every stage below in order, or only the named ones. Each step prints
# one line (stage, what it does, result, time) and its output goes to the
# log file whose path is printed first. A failing step shows the last lines
# of its output and ends its stage; the next stage still runs, and the run
# ends with a summary of the stages, with the tests each ran, passed, failed
# and skipped (a stage that ran none fails), and a last line of the totals,
# "N passed, N failed, N skipped"; its status is a failure when anything
# failed. -v prints every step's output as it comes instead, and keeps no
# log.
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
#              the browser layer's include graph
#
# Build folders: build/test (core), build/sanitize, build/package (made by
# package.sh), build-windows (build-windows.sh), build-windows/linux,
# build-web (the page, from build-web.sh), build/web-test (its browser
# build with the browser's tests) and build/web-linux.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck disable=SC2034 # read by the scripts sourced here
BRIMBLEWICK_ROOT=$PWD
source scripts/packages.sh
source scripts/logged.sh
source scripts/web-toolchain.sh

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
    shellcheck -S warning "${scripts[@]}"
}

stage_core() {
    step "check every shell script (shellcheck -S warning)" check_shell_scripts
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
    step "run the browser tests in headless Chromium" \
        run_ctest --test-dir "$web_linux_build" --output-on-failure --no-tests=error --parallel "$jobs" \
        --label-regex '^web$'
}

# --- Steps, the log and the summary ---

verbose=0
log=
# The user's own standard error, for what a step must tell them at once.
exec 3>&2
on_terminal=0
[ -t 1 ] && on_terminal=1

# Installs missing packages. apt's and dpkg's output goes to the log only;
# what ensure_packages says on standard error (above all, that it waits for
# another package manager's lock) reaches the user at once, too.
install_packages() {
    if [ "$verbose" = 1 ]; then
        ensure_packages "$@"
        return
    fi
    { ensure_packages "$@" 2>&1 1>&4 | tell_user; } 4>&1
}

# Copies its input to standard output (the log) and to the user's terminal.
tell_user() {
    local line
    while IFS= read -r line; do
        printf '%s\n' "$line"
        [ "$on_terminal" = 0 ] || printf '\r\033[K' >&3
        printf '%s\n' "$line" >&3
    done
}

duration() {
    local seconds=$1
    if [ "$seconds" -ge 60 ]; then
        printf '%dm %02ds' $((seconds / 60)) $((seconds % 60))
    else
        printf '%ds' "$seconds"
    fi
}

step_line() { printf '%-9s %-58s %-7s %s\n' "$1" "$2" "$3" "$4"; }

stage=
declare -A stage_result stage_seconds stage_tests
failed_step=
# The tests counted, a line "STAGE PASSED FAILED SKIPPED" for each step
# that ran any, and the JUnit reports they are counted from.
test_counts=
reports=

# count_tests PASSED FAILED SKIPPED: adds to the current stage's counts.
count_tests() {
    echo "$stage $1 $2 $3" >>"$test_counts"
}

# run_ctest ARG...: ctest with its JUnit report, whose tests are counted:
# a case that ran and passed, that failed (a timeout, or a program that
# could not be started, too), or that was skipped (SKIP_RETURN_CODE,
# SKIP_REGULAR_EXPRESSION) or disabled. Returns ctest's status.
run_ctest() {
    local report status=0
    report=$(mktemp "$reports/ctest.XXXXXX")
    ctest --output-junit "$report" "$@" || status=$?
    # A report is left even when ctest fails; none when it found no tests.
    if [ -s "$report" ]; then
        local counts
        counts=$(awk '
            /<testcase / { match($0, /status="[a-z]*"/); state = substr($0, RSTART + 8, RLENGTH - 9) }
            /<testcase / && state == "run" { passed++ }
            /<testcase / && state == "fail" { failed++ }
            /<testcase / && state == "disabled" { skipped++ }
            /<testcase / && state == "notrun" { notrun = 1; next }
            notrun && /<skipped message="SKIP_/ { skipped++; notrun = 0 }
            notrun && /<\/testcase>/ { failed++; notrun = 0 }
            END { print passed + 0, failed + 0, skipped + 0 }' "$report")
        echo "$stage $counts" >>"$test_counts"
    fi
    return "$status"
}

# shell_test COMMAND [ARG...]: runs a test script (or a function that
# runs one), counted as one test that passed or failed.
shell_test() {
    local status=0
    "$@" || status=$?
    if [ "$status" -eq 0 ]; then count_tests 1 0 0; else count_tests 0 1 0; fi
    return "$status"
}

# step WHAT COMMAND [ARG...]: one step of the current stage, which runs in a
# subshell of its own (run_stage). Its line is printed when it ends; a
# failure shows the end of its output and ends the stage with the step's
# status.
step() {
    local what=$1 start=$SECONDS status=0
    shift
    if [ "$verbose" = 1 ]; then
        echo "=== $stage: $what"
        set +e
        (
            set -e
            "$@"
        )
        status=$?
        set -e
    else
        [ "$on_terminal" = 0 ] || printf '%-9s %-58s ...' "$stage" "$what"
        printf '\n=== %s: %s\n+ %s\n' "$stage" "$what" "$*" >>"$log"
        set +e
        logged "$log" "$stage: '$what' failed" "$@" 2>"$failed_step"
        status=$?
        set -e
        [ "$on_terminal" = 0 ] || printf '\r\033[K'
    fi
    local seconds=$((SECONDS - start))
    if [ "$status" -eq 0 ]; then
        step_line "$stage" "$what" ok "$(duration "$seconds")"
        return 0
    fi
    step_line "$stage" "$what" FAILED "$(duration "$seconds")"
    # What logged said: the end of the step's output.
    [ ! -s "$failed_step" ] || cat "$failed_step" >&2
    echo "$what" >"$failed_step"
    exit "$status"
}

# run_stage NAME FUNCTION: runs the steps of a stage and records its result,
# its tests' counts and its time; stage_status is the status of its failed
# step, or 0. A stage whose steps all passed but ran no test fails.
# NOTE: not to be called under a condition (if, &&, ||): bash would ignore
# errexit in every step the stage runs.
run_stage() {
    local start=$SECONDS
    stage=$1
    : >"$failed_step"
    set +e
    ("$2")
    stage_status=$?
    set -e
    stage_seconds[$1]=$((SECONDS - start))
    stage_tests[$1]=$(awk -v stage="$1" '$1 == stage { p += $2; f += $3; s += $4 }
        END { print p + 0, f + 0, s + 0 }' "$test_counts")
    if [ "$stage_status" -eq 0 ] && [ "$1" != setup ] && [ "${stage_tests[$1]}" = "0 0 0" ]; then
        echo "$1: the stage ran no test" >&2
        echo "it ran no test" >"$failed_step"
        stage_status=1
    fi
    if [ "$stage_status" -eq 0 ]; then
        stage_result[$1]=passed
    else
        stage_result[$1]="failed: $(cat "$failed_step")"
    fi
}

# The summary of the stages, and a last line with the tests of them all.
summary() {
    local name names=("${stages[@]}") passed failed skipped
    local total_passed=0 total_failed=0 total_skipped=0
    [ "${stage_result[setup]:-}" = passed ] || names=(setup "${names[@]}")
    echo
    echo "Summary:"
    printf '  %-9s %-44s %6s %6s %7s  %s\n' stage result passed failed skipped time
    for name in "${names[@]}"; do
        if [ -z "${stage_result[$name]:-}" ]; then
            printf '  %-9s %s\n' "$name" "not run"
            continue
        fi
        read -r passed failed skipped <<<"${stage_tests[$name]}"
        if [ "$name" = setup ]; then
            printf '  %-9s %-44s %6s %6s %7s  %s\n' "$name" "${stage_result[$name]}" - - - \
                "$(duration "${stage_seconds[$name]:-0}")"
            continue
        fi
        printf '  %-9s %-44s %6d %6d %7d  %s\n' "$name" "${stage_result[$name]}" \
            "$passed" "$failed" "$skipped" "$(duration "${stage_seconds[$name]:-0}")"
        total_passed=$((total_passed + passed))
        total_failed=$((total_failed + failed))
        total_skipped=$((total_skipped + skipped))
    done
    [ -z "$log" ] || echo "The whole log: $log"
    echo "$total_passed passed, $total_failed failed, $total_skipped skipped"
}

stage_setup() {
    step "install the Debian packages for building and testing" \
        install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
}

all_stages=(core sanitize package windows web)

main() {
    if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
        sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
        exit 0
    fi

    stages=()
    for argument in "$@"; do
        case "$argument" in
        -v | --verbose) verbose=1 ;;
        *)
            if ! declare -F "stage_$argument" >/dev/null; then
                echo "Unknown stage '$argument'; the stages are: ${all_stages[*]}" >&2
                exit 2
            fi
            stages+=("$argument")
            ;;
        esac
    done
    [ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")

    if [ "$verbose" = 0 ]; then
        mkdir -p build
        log=$PWD/build/test.log
        : >"$log"
        echo "The whole log: $log"
    fi
    failed_step=$(mktemp)
    test_counts=$(mktemp)
    reports=$(mktemp -d)
    trap 'rm -rf "$failed_step" "$test_counts" "$reports"' EXIT
    # The first failure's status is the run's.
    status=0
    run_stage setup stage_setup
    status=$stage_status
    if [ "$status" -eq 0 ]; then
        for name in "${stages[@]}"; do
            run_stage "$name" "stage_$name"
            [ "$status" -ne 0 ] || status=$stage_status
        done
    fi
    summary
    exit "$status"
}

# Sourced (by the test of this report), it only defines the functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main "$@"
fi

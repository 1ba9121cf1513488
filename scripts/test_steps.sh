# shellcheck shell=bash
# test.sh's steps, log and summary: runs the stages a script defines, each
# a list of steps, and reports them. Sourced by test.sh, which defines the
# stages: a function stage_NAME for each, stage_setup (run first, always),
# and all_stages, the names run when none are given. Its tests:
# tests/scripts/test_steps_test.sh.
#
# What a run prints (a line a step, the log, the summary of the stages and
# the totals) is told in test.sh's --help.

# shellcheck source=scripts/logged.sh
source "$(dirname "${BASH_SOURCE[0]}")/logged.sh"
# shellcheck source=scripts/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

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
# SKIP_REGULAR_EXPRESSION) or disabled. Fails when ctest does, and when its
# report counts a failure or an error though ctest exited 0: a run is green
# only when nothing in it failed.
run_ctest() {
    local report status=0
    report=$(mktemp "$reports/ctest.XXXXXX")
    ctest --output-junit "$report" "$@" || status=$?
    # A report is left even when ctest fails; none when it found no tests.
    if [ -s "$report" ]; then
        local passed failed skipped reported
        read -r passed failed skipped reported < <(junit_counts "$report")
        echo "$stage $passed $failed $skipped" >>"$test_counts"
        if [ "$status" -eq 0 ] && { [ "$failed" -gt 0 ] || [ "$reported" -gt 0 ]; }; then
            echo "ctest ended with status 0, but its report counts" \
                "$((failed > reported ? failed : reported)) failed" >&2
            status=1
        fi
    fi
    return "$status"
}

# junit_counts REPORT: "PASSED FAILED SKIPPED REPORTED" of a JUnit report,
# as ctest writes them or any other runner: a case fails with a status
# "fail", a <failure> or an <error>, or when ctest could not run it (status
# "notrun" with no SKIP_ reason); it is skipped when disabled, skipped by
# ctest for its SKIP_ reason or marked <skipped> alone. REPORTED is what
# the <testsuite> elements' failures and errors attributes add up to.
junit_counts() {
    awk '
        /<testsuite[ >]/ { in_suite = 1 }
        in_suite {
            if (match($0, /failures="[0-9]+"/)) reported += substr($0, RSTART + 10, RLENGTH - 11)
            if (match($0, /errors="[0-9]+"/)) reported += substr($0, RSTART + 8, RLENGTH - 9)
            if (index($0, ">")) in_suite = 0
        }
        /<testcase[ >]/ {
            open = 1; failure = 0; skip = 0; ctest_skip = 0; state = ""
            if (match($0, /status="[a-z]*"/)) state = substr($0, RSTART + 8, RLENGTH - 9)
        }
        open && /<(failure|error)[ >\/]/ { failure = 1 }
        open && /<skipped[ >\/]/ { skip = 1 }
        open && /<skipped message="SKIP_/ { ctest_skip = 1 }
        open && (/<\/testcase>/ || /<testcase[^>]*\/>/) {
            open = 0
            if (failure || state == "fail") failed++
            else if (state == "disabled") skipped++
            else if (state == "notrun") { if (ctest_skip) skipped++; else failed++ }
            else if (state == "" && skip) skipped++
            else passed++
        }
        END { print passed + 0, failed + 0, skipped + 0, reported + 0 }' "$1"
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
# run_test_stages [-v] [STAGE...]: runs setup, then the stages named (or
# all_stages) in order, prints the summary and exits with the status of
# the first failure, or 0.
# shellcheck disable=SC2154 # all_stages is the sourcing script's
run_test_stages() {
    local argument name status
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

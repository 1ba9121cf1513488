# shellcheck shell=bash
# Runs a step of a script quietly, its output kept in a log file, and shows
# the end of that log when the step fails. Sourced by test.sh and the
# scripts of the Windows build.

# How many of a failed step's last lines of output are shown.
LOGGED_TAIL_LINES=${LOGGED_TAIL_LINES:-40}

# logged LOG MESSAGE COMMAND [ARG...]: runs COMMAND with its standard output
# and error appended to the file LOG. When it fails, prints MESSAGE, the last
# lines COMMAND wrote and the path of the whole log on standard error, and
# returns COMMAND's status. COMMAND runs in a subshell with errexit on, so a
# shell function stops at its first failing command.
# NOTE: bash ignores errexit in everything run under a condition (if, while,
# && and ||), subshells included; a function run by a logged that is itself
# tested must chain its commands with && instead.
logged() {
    local log=$1 message=$2 status=0 from options=$-
    shift 2
    touch "$log"
    from=$(($(wc -l <"$log") + 1))
    set +e
    (
        set -e
        "$@"
    ) >>"$log" 2>&1
    status=$?
    [[ $options != *e* ]] || set -e
    if [ "$status" -ne 0 ]; then
        {
            echo "$message (exit status $status); its last lines:"
            tail -n "+$from" "$log" | tail -n "$LOGGED_TAIL_LINES" | sed 's/^/  | /'
            echo "The whole log: $log"
        } >&2
    fi
    return "$status"
}

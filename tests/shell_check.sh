# shellcheck shell=bash
# What the shell tests share, sourced after `set -u`: a scratch folder
# removed on exit ($dir), fail to count a failed check with its message,
# and finish to end with "ok" and status 0, or status 1 after a failure.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    [ "$failures" -eq 0 ] && echo "ok"
    exit $((failures > 0))
}

# shellcheck shell=bash
# What the shell tests share, sourced after `set -u` (or `set -euo
# pipefail`) as `source "$(dirname "$0")/.../shell_check.sh"`:
#   $BRIMBLEWICK_ROOT  the repository's root (scripts/repository.sh)
#   $dir               a scratch folder, removed on exit
#   fail MESSAGE       a check failed: prints "FAIL: MESSAGE" and counts it;
#                      the test goes on with its other checks
#   fail_now MESSAGE   a check failed that the rest cannot do without: as
#                      fail, then ends the test with status 1 at once
#   finish             ends the test: "ok" and status 0, or status 1 after
#                      any failure
# A test that must undo more on exit sets its own EXIT trap, which removes
# $dir too.
# shellcheck source=scripts/repository.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/repository.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

fail_now() {
    fail "$@"
    exit 1
}

finish() {
    [ "$failures" -eq 0 ] && echo "ok"
    exit $((failures > 0))
}

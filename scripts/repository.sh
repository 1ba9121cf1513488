# shellcheck shell=bash
# The repository a script belongs to: its root, and the time its files are
# dated by. Sourced first by the scripts at the top (play.sh, test.sh,
# package.sh, bench.sh, build-windows.sh, build-web.sh) and, through
# tests/shell_check.sh, by the shell tests.

# The repository's root, an absolute path, found from this file's own place.
# shellcheck disable=SC2034 # read by the scripts that source this
BRIMBLEWICK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# default_source_date_epoch: unless the caller has set SOURCE_DATE_EPOCH,
# sets and exports it as the time of the repository's last commit, so that
# the same sources give the same package and ZIPs, byte for byte. Outside a
# git checkout (sources unpacked from an archive) it stays unset.
default_source_date_epoch() {
    local epoch
    [ -z "${SOURCE_DATE_EPOCH:-}" ] || return 0
    epoch=$(git -C "$BRIMBLEWICK_ROOT" log -1 --format=%ct 2>/dev/null) || return 0
    SOURCE_DATE_EPOCH=$epoch
    export SOURCE_DATE_EPOCH
}

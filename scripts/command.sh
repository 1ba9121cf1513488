# shellcheck shell=bash
# The start of every command at the repository's top (play.sh, test.sh,
# package.sh, bench.sh, build-windows.sh, build-web.sh), which sources this
# first: a failed command ends the script, in a pipeline and in a command
# substitution too, as does an unset variable; the repository's root
# (BRIMBLEWICK_ROOT) and SOURCE_DATE_EPOCH's default (repository.sh); and
# the Debian packages' installer (packages.sh). The working folder stays the
# caller's.
set -euo pipefail
shopt -s inherit_errexit
# shellcheck source=scripts/repository.sh
source "$(dirname "${BASH_SOURCE[0]}")/repository.sh"
# shellcheck source=scripts/packages.sh
source "$BRIMBLEWICK_ROOT/scripts/packages.sh"

# output_folder DEFAULT [ARG...]: the build commands' one optional argument,
# the folder they leave what they build in (DEFAULT, in the repository's
# root, when it is not given), printed as an absolute path. More than one
# argument prints the usage on standard error and fails with status 2.
output_folder() {
    local default=$1
    shift
    if [ $# -gt 1 ]; then
        echo "usage: $0 [OUTPUT_DIR]" >&2
        return 2
    fi
    realpath -m "${1:-$BRIMBLEWICK_ROOT/$default}"
}

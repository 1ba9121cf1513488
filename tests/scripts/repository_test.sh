#!/usr/bin/env bash
# scripts/repository.sh, sourced from a copy in a repository made for the
# test: its root found from the file's own place, and SOURCE_DATE_EPOCH,
# which a caller that has set it keeps (as distributions' builds set it),
# which is otherwise the last commit's time, exported to what the script
# runs, and which stays unset outside a git checkout.
#
#   tests/scripts/repository_test.sh PATH-OF-scripts
set -u
scripts=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
# No repository above the test's own is looked at.
export GIT_CEILING_DIRECTORIES=$dir

mkdir -p "$dir/repo/scripts" "$dir/unpacked/scripts"
cp "$scripts/repository.sh" "$dir/repo/scripts/"
cp "$scripts/repository.sh" "$dir/unpacked/scripts/"
commit_time=1700000000
git -C "$dir/repo" init --quiet
git -C "$dir/repo" add scripts
GIT_COMMITTER_DATE=@$commit_time GIT_AUTHOR_DATE=@$commit_time \
    git -C "$dir/repo" -c user.name=Test -c user.email=test@example.invalid \
    commit --quiet -m "the test's commit"

# seen ROOT [VARIABLE=VALUE]: what a script that sources ROOT's
# repository.sh and calls default_source_date_epoch sees, with the caller's
# environment given: its root, then SOURCE_DATE_EPOCH as a program it runs
# gets it ("unset" when it gets none).
seen() {
    env -u SOURCE_DATE_EPOCH ${2:+"$2"} bash -c '
        source "$1/scripts/repository.sh"
        default_source_date_epoch
        echo "$BRIMBLEWICK_ROOT"
        printenv SOURCE_DATE_EPOCH || echo unset' seen "$1"
}

# expect ROOT [VARIABLE=VALUE] ROOT-SEEN EPOCH-SEEN
expect() {
    local got want
    got=$(seen "$1" ${2:+"$2"} | paste -sd ' ')
    want="$3 $4"
    [ "$got" = "$want" ] || fail "sourced in $1 with '${2:-nothing set}': got '$got', expected '$want'"
}

expect "$dir/repo" "" "$dir/repo" "$commit_time"
expect "$dir/repo" SOURCE_DATE_EPOCH=1234567890 "$dir/repo" 1234567890
# A caller's zero is a time too (the epoch itself).
expect "$dir/repo" SOURCE_DATE_EPOCH=0 "$dir/repo" 0
expect "$dir/unpacked" "" "$dir/unpacked" unset
expect "$dir/unpacked" SOURCE_DATE_EPOCH=1234567890 "$dir/unpacked" 1234567890

finish

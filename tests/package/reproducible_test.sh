#!/usr/bin/env bash
# The Debian package is reproducible: two clean clones of the repository's
# last commit, in folders of different names and depths, built by
# package.sh with SOURCE_DATE_EPOCH set to that commit's time (as
# distributions set it), under different umasks, time zones and locales,
# give the same .deb, byte for byte. A third package, built elsewhere from
# the same commit (the one the package stage has just checked), must be the
# same file too. On a
# difference, the differing files of the packages are listed.
#
#   tests/package/reproducible_test.sh [REPOSITORY [PACKAGE.deb]]
#                                       (default: this repository)
set -euo pipefail

repository=$(realpath "${1:-$(dirname "$0")/../..}")
third=
[ $# -lt 2 ] || third=$(realpath "$2")
source "$(dirname "$0")/../../scripts/logged.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

epoch=$(git -C "$repository" log -1 --format=%ct)
echo "Building the last commit twice, SOURCE_DATE_EPOCH=$epoch"

# package_in FOLDER UMASK TZ LOCALE: package.sh run in FOLDER.
package_in() {
    umask "$2" && cd "$1" && SOURCE_DATE_EPOCH=$epoch TZ=$3 LC_ALL=$4 ./package.sh
}

# build FOLDER UMASK TZ LOCALE: a clean clone built into FOLDER/build/package.
build() {
    local folder=$1
    git clone --quiet --no-hardlinks "$repository" "$folder"
    logged "$folder.log" "FAIL: the build in $folder failed" package_in "$@" || exit 1
    echo "$folder/build/package/"brimblewick_*.deb
}

first=$(build "$work/a/brimblewick" 022 UTC C.UTF-8)
second=$(build "$work/second/clone/of/the/game" 002 Pacific/Auckland C)
sha256sum "$first" "$second" ${third:+"$third"}
# compare A B: lists how the packages A and B differ, and fails.
compare() {
    echo "FAIL: $1 and $2 differ" >&2
    local side
    for side in "$1" "$2"; do
        mkdir "$work/compare-$side"
        dpkg-deb -R "${!side}" "$work/compare-$side/tree"
        ar t "${!side}" >"$work/compare-$side/members"
        (cd "$work/compare-$side/tree" && find . -mindepth 1 ! -path ./DEBIAN -printf '%M %u %g %s %t %p\n' | LC_ALL=C sort) >"$work/compare-$side/listing"
    done
    diff "$work/compare-$1/members" "$work/compare-$2/members" >&2 || true
    diff "$work/compare-$1/listing" "$work/compare-$2/listing" >&2 || true
    diff -r "$work/compare-$1/tree" "$work/compare-$2/tree" >&2 || true
    exit 1
}
cmp -s "$first" "$second" || compare first second
[ -z "$third" ] || cmp -s "$first" "$third" || compare first third
echo "The packages are identical"

#!/usr/bin/env bash
# The Debian package is reproducible: two clean clones of the repository's
# last commit, in folders of different names and depths, built by
# package.sh with SOURCE_DATE_EPOCH set to that commit's time (as
# distributions set it), under different umasks, time zones and locales,
# give the same .deb, byte for byte. On a difference, the differing files
# of the two packages are listed.
#
#   tests/package/reproducible_test.sh [REPOSITORY]   (default: this one)
set -euo pipefail

repository=$(realpath "${1:-$(dirname "$0")/../..}")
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
sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
    echo "The two packages are identical"
    exit 0
fi

echo "FAIL: the two packages differ" >&2
for side in first second; do
    mkdir "$work/compare-$side"
    dpkg-deb -R "${!side}" "$work/compare-$side/tree"
    ar t "${!side}" >"$work/compare-$side/members"
    (cd "$work/compare-$side/tree" && find . -mindepth 1 ! -path ./DEBIAN -printf '%M %u %g %s %t %p\n' | LC_ALL=C sort) >"$work/compare-$side/listing"
done
diff "$work/compare-first/members" "$work/compare-second/members" >&2 || true
diff "$work/compare-first/listing" "$work/compare-second/listing" >&2 || true
diff -r "$work/compare-first/tree" "$work/compare-second/tree" >&2 || true
exit 1

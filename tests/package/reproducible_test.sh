#!/usr/bin/env bash
# The Debian package is reproducible: two clean clones of the repository's
# last commit, built by package.sh in different folders, under different
# umasks, time zones and locales (tests/reproducible.sh), give the same
# .deb, byte for byte. A third package, built elsewhere from the same commit
# (the one the package stage has just checked), must be the same file too.
# On a difference, the differing files of the packages are listed.
#
#   tests/package/reproducible_test.sh [REPOSITORY [PACKAGE.deb]]
#                                       (default: this repository)
set -euo pipefail
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
repository=$(realpath "${1:-$BRIMBLEWICK_ROOT}")
third=
[ $# -lt 2 ] || third=$(realpath "$2")
# shellcheck source=tests/reproducible.sh
source "$BRIMBLEWICK_ROOT/tests/reproducible.sh"
trap 'exit 130' INT TERM

# show_difference A B: how the packages A and B differ: their members, the
# listing of their files and the files' contents.
show_difference() {
    local side=0 deb
    for deb in "$1" "$2"; do
        side=$((side + 1))
        mkdir "$dir/compare-$side"
        dpkg-deb -R "$deb" "$dir/compare-$side/tree"
        ar t "$deb" >"$dir/compare-$side/members"
        (cd "$dir/compare-$side/tree" && find . -mindepth 1 ! -path ./DEBIAN -printf '%M %u %g %s %t %p\n' | LC_ALL=C sort) >"$dir/compare-$side/listing"
    done
    diff "$dir/compare-1/members" "$dir/compare-2/members" || true
    diff "$dir/compare-1/listing" "$dir/compare-2/listing" || true
    diff -r "$dir/compare-1/tree" "$dir/compare-2/tree" || true
    rm -rf "$dir/compare-1" "$dir/compare-2"
}

build_twice "$repository" ./package.sh
debs=("${clones[0]}"/build/package/brimblewick_*.deb "${clones[1]}"/build/package/brimblewick_*.deb)
[ ${#debs[@]} -eq 2 ] || fail_now "expected one package from each build, found ${debs[*]}"
sha256sum "${debs[@]}" ${third:+"$third"}
same_bytes "${debs[0]}" "${debs[1]}"
[ -z "$third" ] || same_bytes "${debs[0]}" "$third"
finish

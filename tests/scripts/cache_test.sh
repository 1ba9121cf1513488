#!/usr/bin/env bash
# The cache's trees (scripts/cache.sh) on small trees made for the test, in
# a cache folder of its own: a tree is used while its stamp and manifest
# hold, and made again, with one line saying why, when a file was changed,
# removed or added, when it is wanted from other inputs, or when apt offers
# newer packages; an interrupted make leaves only its scratch folder, which
# the next run removes; a make that fails leaves the old tree. Then
# freeglut's source as a release takes it (scripts/freeglut.sh), on a
# source package made here, and the npm tree of the browser tests
# (scripts/web-toolchain.sh) with a stand-in npm killed midway.
#
#   tests/scripts/cache_test.sh PATH-OF-scripts
set -u
scripts=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
export XDG_CACHE_HOME=$dir/xdg
cache=$XDG_CACHE_HOME/brimblewick
source "$scripts/cache.sh"

# The recipe of the test's tree: two files and a link; each make is counted
# in $dir/makes, and what it found is one made line.
make_fixture() {
    echo made >>"$dir/makes"
    mkdir -p "$1/tree/sub"
    echo one >"$1/tree/one"
    echo two >"$1/tree/sub/two"
    ln -s one "$1/tree/link"
    echo "package fixture all 1.0-1" >"$1/made"
}
makes() { wc -l <"$dir/makes" 2>/dev/null || echo 0; }
wanted="$(cache_recipe make_fixture)
input a"
export wanted

# use [WANTED [CHECK [MAKE]]]: cache_tree for the test's tree; standard
# error goes to $dir/err. Each use takes the cache's lock in a subshell of
# its own, as each script does, and lets go of it at its end.
use() (
    cache_tree fixture "${1:-$wanted}" "${2:-}" "${3:-make_fixture}" 2>"$dir/err"
)

# expect_made_again WHY...: the last use made the tree again (one more
# make) and said so in one line naming the reason.
before=0
expect_made_again() {
    local why=$1
    [ "$(makes)" -eq $((before + 1)) ] || fail "$why: not made again"
    [ "$(grep -c . "$dir/err")" -eq 1 ] && grep -q "^The cached fixture is made again: .*$2" "$dir/err" ||
        fail "$why: not one line saying '$2': $(cat "$dir/err")"
    [ "$(cat "$cache/fixture/one" 2>/dev/null)" = one ] || fail "$why: the tree made again is not whole"
    before=$(makes)
}

tree=$(use) || fail "first make failed: $(cat "$dir/err")"
[ "$tree" = "$cache/fixture" ] || fail "the tree is at '$tree'"
[ "$(makes)" -eq 1 ] && [ ! -s "$dir/err" ] || fail "first make: $(makes) makes, said: $(cat "$dir/err")"
grep -qx "wanted input a" "$tree/BRIMBLEWICK-STAMP" && grep -qx "made package fixture all 1.0-1" \
    "$tree/BRIMBLEWICK-STAMP" || fail "the stamp lacks its inputs: $(cat "$tree/BRIMBLEWICK-STAMP")"
use >/dev/null && [ "$(makes)" -eq 1 ] || fail "a whole tree was made again: $(cat "$dir/err")"
before=$(makes)

# Each way a tree can differ from what it was made as.
echo "a line more" >>"$cache/fixture/sub/two"
use >/dev/null
expect_made_again "a changed file" "./sub/two differs from the manifest"
rm "$cache/fixture/one"
use >/dev/null
expect_made_again "a removed file" "./one is missing"
echo new >"$cache/fixture/three"
use >/dev/null
expect_made_again "an added file" "./three is not in the manifest"
ln -sfn sub/two "$cache/fixture/link"
use >/dev/null
expect_made_again "a link pointing elsewhere" "./link differs from the manifest"
echo "extra" >>"$cache/fixture/BRIMBLEWICK-MANIFEST"
use >/dev/null
expect_made_again "a changed manifest" "its manifest is not the one it was made with"
rm "$cache/fixture/BRIMBLEWICK-STAMP"
use >/dev/null
expect_made_again "no stamp" "it has no stamp"
use "$wanted"$'\n'"input b" >/dev/null
expect_made_again "other inputs" "other inputs (it is now wanted from: input b)"
use "$wanted"$'\n'"input b" >/dev/null && [ "$(makes)" -eq "$before" ] || fail "made again for the same inputs"
older() { echo "apt now offers something newer"; }
use "$wanted"$'\n'"input b" older >/dev/null
expect_made_again "a check that finds something newer" "apt now offers something newer"

# A make killed midway, with the whole run: only its scratch folder is
# left, and the next run removes it and makes the tree whole.
make_killed() {
    mkdir "$1/tree"
    echo half >"$1/tree/one"
    kill -KILL 0
}
# killed COMMAND...: runs COMMAND in a bash of its own, in a session of its
# own, which the command's kill -KILL 0 ends whole.
killed() {
    setsid -f -w bash -c "$*" >/dev/null 2>&1
}
rm -rf "$cache/fixture"
export -f make_killed
killed 'source "'"$scripts"'/cache.sh"; cache_tree fixture "$wanted" "" make_killed' 
[ ! -e "$cache/fixture" ] || fail "a killed make left a tree"
compgen -G "$cache/fixture.??????" >/dev/null || fail "a killed make left no scratch folder"
use >/dev/null || fail "making it after a killed make failed: $(cat "$dir/err")"
! compgen -G "$cache/fixture.??????" >/dev/null || fail "the killed make's scratch folder is still there"
[ "$(cat "$cache/fixture/one")" = one ] || fail "the tree made after a killed make is not whole"
before=$(makes)

# A make that fails leaves the tree there was, and no scratch folder.
make_failing() {
    mkdir "$1/tree"
    return 1
}
use "$wanted"$'\n'"input c" "" make_failing >/dev/null && fail "a failing make succeeded"
[ "$(cat "$cache/fixture/one")" = one ] || fail "a failing make removed the tree there was"
! compgen -G "$cache/fixture.??????" >/dev/null || fail "a failing make left its scratch folder"

# The packages a tree was made from, against a stand-in apt-cache that
# offers fixture 1.0-2 and lib 2.0-1+b2: a newer version is found, the same
# version with another binNMU suffix, or an older one, is not.
mkdir "$dir/bin"
cat >"$dir/bin/apt-cache" <<'FAKE'
#!/bin/sh
printf 'Package: fixture\nVersion: 1.0-2\n\nPackage: lib\nVersion: 2.0-1+b2\n\n'
FAKE
chmod +x "$dir/bin/apt-cache"
newer() {
    printf 'made package %s\n' "$@" >"$dir/stamp"
    PATH="$dir/bin:$PATH" cache_newer_packages "$dir/stamp"
}
[ "$(newer "fixture all 1.0-1" "lib i386 2.0-1")" = "apt now offers fixture 1.0-2, newer than its 1.0-1" ] ||
    fail "a newer package was not found: '$(newer "fixture all 1.0-1" "lib i386 2.0-1")'"
[ -z "$(newer "fixture all 1.0-2" "lib i386 2.0-1+b1")" ] || fail "a binNMU was taken for a newer version"
[ -z "$(newer "fixture all 1.0-3" "other amd64 0.1")" ] || fail "an older or unknown package was taken for newer"

# freeglut's source: a source package made here stands in for the fetched
# one, in the layout glut_source leaves (scripts/freeglut.sh).
source "$scripts/freeglut.sh"
make_source() {
    local tree=$1/tree
    mkdir -p "$tree/src/freeglut-1.0/debian/source" "$tree/src/freeglut-1.0/src"
    (
        cd "$tree/src/freeglut-1.0" || exit 1
        echo "font data" >src/fg_font_data.c
        echo "3.0 (native)" >debian/source/format
        printf 'Source: freeglut\nMaintainer: Test <test@example.org>\n\nPackage: freeglut3-dev\nArchitecture: all\nDescription: test\n test\n' >debian/control
        printf 'freeglut (1.0) unstable; urgency=low\n\n  * Test.\n\n -- Test <test@example.org>  Thu, 01 Jan 2026 00:00:00 +0000\n' >debian/changelog
        cd .. && dpkg-source -b freeglut-1.0 >/dev/null 2>&1
    ) || return 1
    mv "$tree/src/freeglut_1.0.dsc" "$tree/src/freeglut_1.0.tar.xz" "$tree/"
    (cd "$tree" && dpkg-source -x freeglut_1.0.dsc freeglut-1.0 >/dev/null 2>&1) || return 1
    rm -rf "$tree/src"
    echo freeglut-1.0 >"$tree/VERSION"
    printf 'source freeglut 1.0\ndsc freeglut_1.0.dsc %s\n' \
        "$(sha256sum <"$tree/freeglut_1.0.dsc" | cut -d' ' -f1)" >"$1/made"
}
release() {
    rm -rf "$cache/freeglut-source"
    (cache_tree freeglut-source "$(cache_recipe make_source)" "" make_source) >/dev/null 2>&1 ||
        fail "the source package could not be made"
    source_dir=$cache/freeglut-source
    # What a change made with the manifest and stamp made again shows.
    "$@"
    cache_manifest "$source_dir" >"$source_dir/BRIMBLEWICK-MANIFEST"
    sed -i "s/^manifest .*/manifest $(sha256sum <"$source_dir/BRIMBLEWICK-MANIFEST" | cut -d' ' -f1)/" \
        "$source_dir/BRIMBLEWICK-STAMP"
    glut_verify_source "$source_dir" 2>"$dir/err"
}
release true || fail "the source as unpacked was refused: $(cat "$dir/err")"
release sed -i 's/data/data, changed/' "$cache/freeglut-source/freeglut-1.0/src/fg_font_data.c" &&
    fail "a changed file was taken for a release"
grep -q "refused.*fg_font_data.c differs from what freeglut_1.0.dsc unpacks to" "$dir/err" ||
    fail "a changed file: $(cat "$dir/err")"
release sed -i '$a\\' "$cache/freeglut-source/freeglut_1.0.dsc" && fail "a changed .dsc was taken for a release"
grep -q "refused.*not the one fetched" "$dir/err" || fail "a changed .dsc: $(cat "$dir/err")"
release sh -c 'echo x >>"$1"' _ "$cache/freeglut-source/freeglut_1.0.tar.xz" &&
    fail "a changed tarball was taken for a release"
grep -q "refused.*do not match freeglut_1.0.dsc" "$dir/err" || fail "a changed tarball: $(cat "$dir/err")"

# A newer freeglut in the machine's apt indexes (the stand-in's Version of
# freeglut3-dev) makes the source out of date; the same one does not.
printf 'made source freeglut 1.0-1\n' >"$dir/stamp"
printf '#!/bin/sh\nprintf "Package: freeglut3-dev\\nVersion: %%s\\n\\n" "$FAKE_VERSION"\n' >"$dir/bin/apt-cache"
[ -n "$(FAKE_VERSION=1.0-1+deb12u1 PATH="$dir/bin:$PATH" glut_source_is_current "$dir/stamp")" ] ||
    fail "a newer freeglut in apt's indexes was not noticed"
[ -z "$(FAKE_VERSION=1.0-1+b1 PATH="$dir/bin:$PATH" glut_source_is_current "$dir/stamp")" ] ||
    fail "the same freeglut rebuilt (binNMU) was taken for a newer one"

# The npm tree: a stand-in npm that writes half of node_modules and is
# killed with the whole run, then one that finishes, as npm does, with
# node_modules/.package-lock.json.
source "$scripts/web-toolchain.sh"
export BRIMBLEWICK_ROOT=$dir/root
mkdir -p "$BRIMBLEWICK_ROOT/web/tests"
echo '{}' >"$BRIMBLEWICK_ROOT/web/tests/package.json"
echo '{"lockfileVersion": 3}' >"$BRIMBLEWICK_ROOT/web/tests/package-lock.json"
cat >"$dir/bin/npm" <<FAKE
#!/bin/sh
[ "\$1" = --version ] && { echo 9.2.0; exit 0; }
echo "\$*" >>"$dir/npm.log"
mkdir -p node_modules/puppeteer-core
echo half >node_modules/puppeteer-core/index.js
[ -e "$dir/kill-npm" ] && kill -KILL 0
echo '{}' >node_modules/.package-lock.json
FAKE
chmod +x "$dir/bin/npm"
touch "$dir/kill-npm"
PATH="$dir/bin:$PATH" killed 'source "'"$scripts"'/web-toolchain.sh"; web_node_modules' 
rm "$dir/kill-npm"
modules=$(PATH="$dir/bin:$PATH" web_node_modules 2>"$dir/err") || fail "npm after a killed one: $(cat "$dir/err")"
[ "$(wc -l <"$dir/npm.log")" -eq 2 ] || fail "a killed npm ci was not run again: $(cat "$dir/npm.log")"
[ -f "$modules/.package-lock.json" ] || fail "the npm tree is not the finished one: $modules"
! compgen -G "$cache/web-test-node.??????" >/dev/null || fail "the killed npm's scratch folder is still there"
(PATH="$dir/bin:$PATH" web_node_modules) >/dev/null 2>&1
[ "$(wc -l <"$dir/npm.log")" -eq 2 ] || fail "a finished npm tree was installed again"

finish

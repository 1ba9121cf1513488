#!/usr/bin/env bash
# What `cmake --install` puts on a system: exactly the game's files, in the
# Debian games layout, with a desktop entry that desktop-file-validate accepts
# and whose Exec and Icon name what was installed beside it.
#
#   tests/install_test.sh BUILD-DIRECTORY APP-ID
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD-DIRECTORY APP-ID" >&2
    exit 2
fi
build=$1
id=$2
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/shell_check.sh"
prefix=$dir/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null || fail_now "cmake --install did not succeed"

expected="games/brimblewick
games/brimblewick-text
share/applications/$id.desktop
share/doc/brimblewick/changelog.gz
share/doc/brimblewick/copyright
share/icons/hicolor/48x48/apps/brimblewick.png
share/icons/hicolor/scalable/apps/brimblewick.svg
share/lintian/overrides/brimblewick
share/man/man6/brimblewick-text.6.gz
share/man/man6/brimblewick.6.gz
share/metainfo/$id.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[ "$installed" = "$expected" ] ||
    fail "installed files differ from the expected ones:$(diff <(echo "$expected") <(echo "$installed"))"

for program in brimblewick brimblewick-text; do
    [ -x "$prefix/games/$program" ] || fail "games/$program is not executable"
done

png=$prefix/share/icons/hicolor/48x48/apps/brimblewick.png
file -b "$png" | grep -q '^PNG image data, 48 x 48,' || fail "the PNG icon is not 48 x 48: $(file -b "$png")"

entry=$prefix/share/applications/$id.desktop
report=$(desktop-file-validate --no-hints "$entry" 2>&1) || fail "desktop-file-validate rejects the entry"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The entry's fields, as a menu reads them.
field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Name)" = Brimblewick ] || fail "Name is '$(field Name)'"
[ "$(field Categories)" = "Game;LogicGame;" ] || fail "Categories is '$(field Categories)'"
[ "$(field Terminal)" = false ] || fail "Terminal is '$(field Terminal)'"
[ -n "$(field Comment)" ] || fail "the entry has no Comment"
[ -x "$prefix/games/$(field Exec)" ] || fail "Exec '$(field Exec)' names no installed game"
for icon in "48x48/apps/$(field Icon).png" "scalable/apps/$(field Icon).svg"; do
    [ -f "$prefix/share/icons/hicolor/$icon" ] || fail "Icon '$(field Icon)' has no $icon"
done

finish

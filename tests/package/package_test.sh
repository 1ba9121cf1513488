#!/usr/bin/env bash
# The Debian package, checked the way a distribution checks one and without
# touching this machine: apt-get resolves its dependencies (a simulation, so
# nothing is installed), its Depends line covers every shared library the
# executables link, lintian finds nothing, not even at the informational
# level, the desktop entry, the AppStream metadata and the manual pages are
# valid, and the programs unpacked from it into a temporary folder play: the
# game under Xvfb, with a WM_CLASS that pairs its window with the desktop
# entry, and brimblewick-text from a pipe.
#
#   tests/package/package_test.sh PACKAGE.deb INSTALLED-GAME-TEST
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PACKAGE.deb INSTALLED-GAME-TEST" >&2
    exit 2
fi
deb=$(realpath "$1")
game_test=$(realpath "$2")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
cd "$BRIMBLEWICK_ROOT"
trap 'exit 130' INT TERM

# What the package unpacks to.
root=$dir/root
mkdir "$root"

echo "--- apt-get install --simulate"
apt-get install --simulate -qq -o DPkg::Lock::Timeout=600 "$deb" ||
    fail_now "apt-get cannot resolve the package's dependencies"

dpkg-deb -x "$deb" "$root"
games=$root/usr/games
entry=$(echo "$root"/usr/share/applications/*.desktop)
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "$entry" ] || fail_now "the package has no desktop entry"
[ -f "$metainfo" ] || fail_now "the package has no AppStream metadata"

# The copyright file names the licence of LICENSE and whom to ask: the
# package's maintainer.
copyright=$root/usr/share/doc/brimblewick/copyright
[ "$(sed -n 's/^Upstream-Contact: //p' "$copyright")" = "$(dpkg-deb --field "$deb" Maintainer)" ] ||
    fail_now "the copyright file's Upstream-Contact is not the package's Maintainer: $(grep '^Upstream-Contact' "$copyright")"
[ "$(grep -c '^License: MIT$' "$copyright")" = 2 ] && grep -q "^MIT License$" LICENSE ||
    fail_now "the copyright file does not license every file under LICENSE's MIT licence"

# The package that owns a file, under whichever of its names (through /lib
# or /usr/lib, symbolic link or target) dpkg recorded.
owner_of() {
    local name
    for name in "$1" "$(realpath "$1")" "${1#/usr}" "/usr${1#/usr}"; do
        dpkg -S "$name" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
    done
    return 1
}

# Every library an unpacked executable needs directly must come from a
# package on the Depends line.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# One package name a line: alternatives split, versions dropped.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')
for program in "$games/brimblewick" "$games/brimblewick-text"; do
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        # "lib => path (address)", or "path (address)" for the dynamic loader.
        path=$(ldd "$program" | awk -v lib="$soname" '
            $1 == lib && $2 == "=>" { print $3 }
            $1 ~ "/" lib "$" { print $1 }')
        [ -n "$path" ] || fail_now "$program needs $soname, which ldd does not find"
        package=$(owner_of "$path") ||
            fail_now "$program needs $soname ($path), which no package owns"
        grep -qxF "$package" <<<"$depends_names" ||
            fail_now "$program needs $soname from $package, which Depends does not name"
    done
done

# Hardened and stripped as Debian's own programs are (lintian checks the
# fortified functions; these it does not all check).
for program in "$games/brimblewick" "$games/brimblewick-text"; do
    headers=$(readelf --wide --file-header --program-headers --dynamic --section-headers "$program")
    grep -q 'Type: *DYN' <<<"$headers" && grep -q 'Flags: .*PIE' <<<"$headers" ||
        fail_now "$program is no position-independent executable"
    grep -q 'GNU_RELRO' <<<"$headers" || fail_now "$program has no read-only relocations"
    grep -q '(FLAGS) *BIND_NOW' <<<"$headers" || fail_now "$program is not bound at start"
    ! grep -q '\] \.comment ' <<<"$headers" || fail_now "$program has a .comment section"
done

echo "--- lintian"
# Errors, warnings and informational tags all fail; the report is shown
# either way. (Run as root, lintian warns about that on standard error.)
# The lintian unpacked into the cache (scripts/private-lintian.sh), made the
# first time.
lintian=$(source scripts/private-lintian.sh && lintian_program)
"$lintian" --display-info --fail-on error,warning,info "$deb" 2> >(grep -v 'root privileges' >&2) ||
    fail_now "lintian has findings"

echo "--- desktop-file-validate"
report=$(desktop-file-validate "$entry" 2>&1) || fail_now "desktop-file-validate: $report"
[ -z "$report" ] || fail_now "desktop-file-validate: $report"

echo "--- appstreamcli validate"
appstreamcli validate --no-net "$metainfo" || fail_now "appstreamcli rejects the metadata"
appstreamcli validate-tree --no-net "$root" || fail_now "appstreamcli rejects the installed tree"

echo "--- manual pages"
for program in brimblewick brimblewick-text; do
    page=$root/usr/share/man/man6/$program.6.gz
    [ -f "$page" ] || fail_now "no manual page for $program"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail_now "man warns about $program.6:"$'\n'"$warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES; do
        grep -qx "$section" <<<"$text" || fail_now "$program.6 has no $section section"
    done
    # whatis and apropos show the NAME line as mandb reads it, which drops
    # what it cannot spell in plain text: it must read as man shows it.
    shown=$(sed -n '/^NAME$/,/^$/p' <<<"$text" | sed '1d' | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    whatis=$(lexgrog "$page" | sed -n 's/^[^:]*: "\(.*\)"$/\1/p')
    [ "$whatis" = "$shown" ] || fail_now "$program.6: whatis reads '$whatis', man shows '$shown'"
    # A Linux player's terms.
    ! grep -Eiwo 'WinMain|Win32|Windows' <<<"$text" ||
        fail_now "$program.6 speaks of Windows to a Linux player"
    # The files a page names are the ones the package installs.
    for file in $(zcat "$page" | sed -n '/^\.SH FILES/,/^\.SH [^F]/s/^\.I \(\/.*\)/\1/p'); do
        [ -e "$root$file" ] || fail_now "$program.6 names $file, which the package does not install"
    done
done
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/man6/brimblewick.6.gz")
for variable in DISPLAY vblank_mode; do
    grep -qw "$variable" <<<"$text" || fail_now "brimblewick.6 does not mention $variable"
done

echo "--- the unpacked game"
tests/with-xvfb.sh "$game_test" "$games/brimblewick"
tests/with-xvfb.sh tests/package/window_pairing_test.sh "$games/brimblewick" "$entry"

echo "--- the unpacked brimblewick-text"
board=$(printf 'fq' | "$games/brimblewick-text")
grep -qx 'Game Over!' <<<"$board" ||
    fail_now "the unpacked brimblewick-text did not play f and q: $board"
version=$("$games/brimblewick-text" --version)
[ "$version" = "brimblewick-text $(dpkg-deb --field "$deb" Version)" ] ||
    fail_now "brimblewick-text --version says '$version', the package is $(dpkg-deb --field "$deb" Version)"

finish

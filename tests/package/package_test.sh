#!/usr/bin/env bash
# The Debian package on this machine: its Depends line covers every shared
# library the executables link, apt-get installs it, the installed game plays
# a square under Xvfb and quits with Q (exit status 0), terminal play runs,
# and the package is removed again afterwards, whether the checks passed or
# not. Needs root, or sudo.
#
#   tests/package/package_test.sh PACKAGE.deb INSTALLED-GAME-TEST
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PACKAGE.deb INSTALLED-GAME-TEST" >&2
    exit 2
fi
deb=$(realpath "$1")
game_test=$(realpath "$2")
cd "$(dirname "$0")/../.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -y -qq -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=600 "$@"; }

name=$(dpkg-deb --field "$deb" Package)
installed() { dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -q '^install ok installed$'; }

# A copy the user installed is theirs: this test would replace and remove it.
if installed; then
    echo "The package $name is installed already; remove it first (apt-get remove $name)." >&2
    exit 1
fi

remove_package() {
    echo "Removing $name"
    apt_get purge "$name" >/dev/null || true
    if installed || [ -e /usr/games/brimblewick ]; then
        echo "FAIL: $name was not removed" >&2
        exit 1
    fi
}
trap remove_package EXIT
trap 'exit 130' INT TERM

echo "Installing $deb"
apt_get install "$deb"
installed

# The package that owns a file, under whichever of its names (through /lib
# or /usr/lib, symbolic link or target) dpkg recorded.
owner_of() {
    local name
    for name in "$1" "$(realpath "$1")" "${1#/usr}" "/usr${1#/usr}"; do
        dpkg -S "$name" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
    done
    return 1
}

# Every library an installed executable needs directly must come from a
# package on the Depends line.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# One package name a line: alternatives split, versions dropped.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')
for program in /usr/games/brimblewick /usr/games/brimblewick-text; do
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$program" | awk -v lib="$soname" '$1 == lib { print $3 }')
        package=$(owner_of "$path") || {
            echo "FAIL: $program needs $soname ($path), which no package owns" >&2
            exit 1
        }
        if ! grep -qxF "$package" <<<"$depends_names"; then
            echo "FAIL: $program needs $soname from $package, which Depends does not name" >&2
            exit 1
        fi
    done
done

desktop-file-validate --no-hints /usr/share/applications/brimblewick.desktop

tests/with-xvfb.sh "$game_test" /usr/games/brimblewick

board=$(printf 'fq' | /usr/games/brimblewick-text)
grep -qx 'Game Over!' <<<"$board" || {
    echo "FAIL: the installed brimblewick-text did not play f and q: $board" >&2
    exit 1
}
echo "The installed package works"

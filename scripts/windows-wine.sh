# shellcheck shell=bash
# The Wines the Windows build's tests run the game in, and their prefixes,
# kept in the user's cache. Sourced by test.sh.
#
#   wine_prefix [WINE]   the prefix of the Wine program WINE (default: the
#                        system's 64-bit wine), made once
#   wine32_program       a private 32-bit Wine, made once; prints its wine
#
# Debian's 32-bit Wine (wine32) cannot be installed without adding the i386
# architecture to the system, which would upgrade its base packages; and the
# 64-bit Wine alone does not run 32-bit GUI or OpenGL programs (its WoW64
# mode in Wine 8 fails, and still exits 0). So the 32-bit Wine is unpacked
# privately: a private apt configuration, with its own state, an empty dpkg
# status and architecture i386, downloads wine32 and every package it needs
# from the system's own Debian sources, and dpkg -x unpacks them into
# $BRIMBLEWICK_CACHE/wine32, with the steps an installation would do written
# out below. The system's packages and architectures are not touched.
#
# Making either takes the cache's lock, so that test runs side by side share
# them; the Wine is made as every tree of the cache is (scripts/cache.sh),
# and a prefix that cannot be made is removed again. A prefix is no such
# tree: every Wine run writes into it. Its stamp records the Wine it was
# made with (that Wine's version, and the stamp of the private one) and its
# recipe.

source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"
source "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"
source "$(dirname "${BASH_SOURCE[0]}")/logged.sh"

# The caption height Wine is given, in pixels. Wine draws a caption one
# pixel taller than this setting (its default of 18 gives 19 pixels), so 31
# gives a 32-pixel caption: with the 3-pixel dialog frame the 500 x 500
# window then has the 494 x 462 client area it has on the game's own Win32
# layer, and the board is drawn at the same size on both.
WINE_CAPTION_HEIGHT=31

# The i386 packages of the private 32-bit Wine (not installed: unpacked).
# wine32 needs the libraries that Wine loads at run time (OpenGL with Mesa's
# drivers, the X extensions) only as recommendations, so they are named.
WINE32_PACKAGES=(
    wine32
    libgl1 libgl1-mesa-dri
    libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
)

# wine_make_prefix WINE PREFIX: makes a fresh Wine prefix with the game's
# caption height, and waits for its wineserver to end.
wine_make_prefix() {
    export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # A Wine that cannot start may wait in its debugger instead of failing.
    timeout 300 "$1" wineboot --init &&
        "$1" reg add 'HKCU\Control Panel\Desktop\WindowMetrics' \
            /v CaptionHeight /t REG_SZ /d "$WINE_CAPTION_HEIGHT" /f &&
        "$(wine_server_of "$1")" --wait
}

# Creates the prefix of the Wine program WINE (default wine) unless it is
# there already, and prints its directory: wine-prefix for the system's
# Wine, wine32-prefix for the private 32-bit one.
wine_prefix() (
    local wine=${1:-wine} prefix="$BRIMBLEWICK_CACHE/wine-prefix"
    [ "$wine" = wine ] || prefix="$BRIMBLEWICK_CACHE/wine32-prefix"
    lock_cache

    local stamp
    stamp="$("$wine" --version 2>/dev/null) CaptionHeight=$WINE_CAPTION_HEIGHT $(cache_recipe wine_make_prefix)"
    if [ "$wine" != wine ]; then
        stamp+=" $(sha256sum <"$(dirname "$(dirname "$wine")")/BRIMBLEWICK-STAMP" | cut -d' ' -f1)"
    fi
    if [ "$(cat "$prefix/BRIMBLEWICK" 2>/dev/null)" = "$stamp" ]; then
        echo "$prefix"
        return 0
    fi

    # Not while a test plays in it (tests/windows/with-wine.sh holds this).
    exec 8>"$prefix.lock"
    flock 8
    # No Mono or Gecko: the game needs neither, and Wine would otherwise
    # offer to download them.
    rm -rf "$prefix"
    local log="$prefix.log"
    rm -f "$log"
    if ! logged "$log" "test: creating the Wine prefix $prefix failed" \
        wine_make_prefix "$wine" "$prefix" 8>&- 9>&-; then
        WINEPREFIX="$prefix" "$(wine_server_of "$wine")" --kill 2>/dev/null
        rm -rf "$prefix"
        # A private Wine that cannot make a prefix is made afresh next time.
        if [ "$wine" = "$BRIMBLEWICK_CACHE/wine32/bin/wine" ]; then
            rm -rf "$BRIMBLEWICK_CACHE/wine32"
            echo "test: the private 32-bit Wine is removed; run './test.sh windows' again" \
                "to make it afresh" >&2
        fi
        return 1
    fi
    echo "$stamp" >"$prefix/BRIMBLEWICK"
    echo "$prefix"
)

# wine_server_of WINE: the wineserver that goes with the Wine program WINE.
wine_server_of() {
    case "$1" in
    */*) echo "$(dirname "$1")/wineserver" ;;
    *) echo wineserver ;;
    esac
}

# wine32_make SCRATCH: the private 32-bit Wine, made in SCRATCH/tree for
# the place $BRIMBLEWICK_CACHE/wine32.
wine32_make() (
    local scratch=$1 root="$BRIMBLEWICK_CACHE/wine32" host
    local log="$BRIMBLEWICK_CACHE/wine32.log" retry="fix that and run './test.sh windows' again"
    fail() {
        echo "test: could not make the private 32-bit Wine: $1; $retry (details: $log)" >&2
        exit 1
    }
    host=$(dpkg --print-architecture)
    echo "Making the private 32-bit Wine in $root (about 190 MB to download)" >&2
    : >"$log"

    local apt="$scratch/apt" files="$scratch/tree"
    mkdir -p "$files"
    private_apt_setup "$apt" ||
        fail "apt knows no Debian package source (has 'apt-get update' been run?)"
    # The i386 packages, beside the machine's own architecture's.
    local private_apt=(private_apt "$apt"
        -o APT::Architecture=i386 -o APT::Architectures::=i386 -o APT::Architectures::="$host")
    # apt-get update warns, and still succeeds, when a source cannot be read.
    if ! "${private_apt[@]}" update >>"$log" 2>&1 ||
        ! compgen -G "$apt/state/lists/*binary-i386_Packages*" >/dev/null; then
        fail "the Debian mirror could not be reached for the i386 package lists"
    fi
    "${private_apt[@]}" install --download-only -y --no-install-recommends \
        "${WINE32_PACKAGES[@]}" >>"$log" 2>&1 ||
        fail "wine32 and its i386 libraries could not be downloaded (network, or space in $BRIMBLEWICK_CACHE)"
    # patchelf, of the machine's own architecture, points the unpacked
    # programs at the unpacked loader; it is unpacked too, not installed.
    (cd "$apt/cache/archives" && "${private_apt[@]}" download "patchelf:$host") >>"$log" 2>&1 ||
        fail "patchelf could not be downloaded"
    unpack_packages "$apt/cache/archives" "$files" "$scratch/made" 2>>"$log" ||
        fail "unpacking the packages failed (space in $BRIMBLEWICK_CACHE?)"

    # What installing would have done. The programs of the 32-bit Wine load
    # the unpacked i386 C library's loader, at the place the folder will
    # have once it is moved into place.
    local loader="$root/lib/i386-linux-gnu/ld-linux.so.2" program
    for program in wine wineserver32; do
        "$files/usr/bin/patchelf" --set-interpreter "$loader" "$files/usr/lib/wine/$program" \
            2>>"$log" || fail "patchelf could not change $program"
    done
    # libwine's install script turns the zlib DLL of libz-mingw-w64 into a
    # Wine builtin DLL: the PE file with Wine's builtin signature at offset
    # 64. Without it Wine cannot load kernel32.dll.
    local zlib="$files/usr/i686-w64-mingw32/lib/zlib1.dll"
    [ -f "$zlib" ] || fail "the unpacked packages have no $zlib"
    {
        head -c 64 "$zlib"
        printf 'Wine builtin DLL'
        head -c 16 /dev/zero
        tail -c +97 "$zlib"
    } >"$files/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll" ||
        fail "the zlib DLL could not be written"

    # wine and wineserver, with the private libraries, Mesa's drivers and
    # wineserver, for 32-bit prefixes.
    mkdir -p "$files/bin"
    local name target
    for name in wine wineserver; do
        target=$name
        [ "$name" = wine ] || target=wineserver32
        cat >"$files/bin/$name" <<EOF
#!/bin/sh
# The private 32-bit $name (made by Brimblewick's test.sh).
root="$root"
export LD_LIBRARY_PATH="\$root/lib/i386-linux-gnu:\$root/usr/lib/i386-linux-gnu"
export LIBGL_DRIVERS_PATH="\$root/usr/lib/i386-linux-gnu/dri"
export WINEARCH=win32 WINESERVER="\$root/usr/lib/wine/wineserver32"
exec "\$root/usr/lib/wine/$target" "\$@"
EOF
        chmod +x "$files/bin/$name"
    done
)

# Makes the private 32-bit Wine unless it is there, current and whole, and
# prints the path of its wine program. On failure it says in one line what
# is missing and how to try again (the details are in
# $BRIMBLEWICK_CACHE/wine32.log), and leaves nothing half made.
wine32_program() {
    local root host wanted
    host=$(dpkg --print-architecture)
    if [ "$host" != amd64 ]; then
        echo "test: the private 32-bit Wine runs on amd64 machines only, not $host" >&2
        return 1
    fi
    wanted="$(cache_recipe wine32_make private_apt_setup private_apt debian_source_entries \
        copy_source_entry unpack_packages)
packages ${WINE32_PACKAGES[*]}"
    root=$(cache_tree wine32 "$wanted" cache_newer_packages wine32_make) || return 1
    # The unpacked Wine must start; a prefix is made with it next.
    if ! "$root/bin/wine" --version >>"$BRIMBLEWICK_CACHE/wine32.log" 2>&1; then
        rm -rf "$root"
        echo "test: the private 32-bit Wine does not start; fix that and run './test.sh windows'" \
            "again (details: $BRIMBLEWICK_CACHE/wine32.log)" >&2
        return 1
    fi
    echo "$root/bin/wine"
}

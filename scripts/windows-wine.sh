# The Wine prefix the Windows build's tests run the game in, kept in the
# user's cache. Sourced by test.sh.

WINDOWS_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brimblewick"

# The caption height Wine is given, in pixels. Wine draws a caption one
# pixel taller than this setting (its default of 18 gives 19 pixels), so 31
# gives a 32-pixel caption: with the 3-pixel dialog frame the 500 x 500
# window then has the 494 x 462 client area it has on the game's own Win32
# layer, and the board is drawn at the same size on both.
WINE_CAPTION_HEIGHT=31

# Creates the prefix unless it is there already, and prints its directory.
wine_prefix() {
    local prefix="$WINDOWS_CACHE/wine-prefix"
    local stamp="$(wine --version 2>/dev/null) CaptionHeight=$WINE_CAPTION_HEIGHT"
    if [ "$(cat "$prefix/BRIMBLEWICK" 2>/dev/null)" = "$stamp" ]; then
        echo "$prefix"
        return 0
    fi

    # No Mono or Gecko: the game needs neither, and Wine would otherwise
    # offer to download them.
    rm -rf "$prefix"
    mkdir -p "$WINDOWS_CACHE"
    if ! {
        export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        wineboot --init &&
            wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' \
                /v CaptionHeight /t REG_SZ /d "$WINE_CAPTION_HEIGHT" /f &&
            wineserver --wait
    } >"$WINDOWS_CACHE/wine-prefix.log" 2>&1; then
        echo "test: creating the Wine prefix failed:" >&2
        cat "$WINDOWS_CACHE/wine-prefix.log" >&2
        rm -rf "$prefix"
        return 1
    fi
    echo "$stamp" >"$prefix/BRIMBLEWICK"
    echo "$prefix"
}

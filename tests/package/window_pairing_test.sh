#!/usr/bin/env bash
# The running game's window pairs with its desktop entry, as X desktops pair
# them: the window's WM_CLASS class is the entry's StartupWMClass or, without
# one, the instance or class names the entry's file (lower-cased). Run on a
# display (tests/with-xvfb.sh); the game is started and ended here.
#
#   tests/package/window_pairing_test.sh GAME DESKTOP-ENTRY
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 GAME DESKTOP-ENTRY" >&2
    exit 2
fi
game=$1
entry=$2
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"

"$game" >/dev/null &
pid=$!
# The game is ended with the check, keeping the check's own status.
end_game() {
    local status=$?
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    rm -rf "$dir"
    exit "$status"
}
trap end_game EXIT

wm_class=
for _ in $(seq 200); do
    wm_class=$(xprop -name Brimblewick WM_CLASS 2>/dev/null) && break
    wm_class=
    sleep 0.1
done
[ -n "$wm_class" ] || fail_now "no window \"Brimblewick\" with a WM_CLASS appeared"
echo "$wm_class"
# WM_CLASS(STRING) = "instance", "class"
instance=$(sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)", "[^"]*"$/\1/p' <<<"$wm_class")
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")

id=$(basename "$entry" .desktop)
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "desktop entry $id, StartupWMClass=${startup_wm_class:-(none)}"
if [ -n "$startup_wm_class" ]; then
    [ "$class" = "$startup_wm_class" ] ||
        fail "the window's class '$class' is not the entry's StartupWMClass '$startup_wm_class'"
else
    lower_id=${id,,}
    [ "${instance,,}" = "$lower_id" ] || [ "${class,,}" = "$lower_id" ] ||
        fail "neither '$instance' nor '$class' names the entry $id"
fi
[ "$failures" -ne 0 ] || echo "The window pairs with $id.desktop"
finish

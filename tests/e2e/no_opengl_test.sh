#!/usr/bin/env bash
# On a display without OpenGL the game says so in one line and ends with a
# non-zero status, instead of running on without a picture.
#
#   no_opengl_test.sh GAME
set -u
game=$1
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
err=$dir/err

timeout 20 "$game" >/dev/null 2>"$err"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$status" -gt 128 ]; then
    fail "the game's status was $status (0 is success, 124 a hang, above 128 a signal)"
fi
expected="brimblewick: cannot open the game window: the X server has no OpenGL (GLX)"
[ "$(cat "$err")" = "$expected" ] ||
    fail "standard error was not the one line \"$expected\" but:"$'\n'"$(cat "$err")"
echo "status $status, $(cat "$err")"
finish

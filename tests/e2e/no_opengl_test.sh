#!/usr/bin/env bash
# On a display without OpenGL the game says so in one line and ends with a
# non-zero status, instead of running on without a picture.
#
#   no_opengl_test.sh GAME
set -u
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

timeout 20 "$game" >/dev/null 2>"$err"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$status" -gt 128 ]; then
    echo "FAIL: the game's status was $status (0 is success, 124 a hang, above 128 a signal)"
    exit 1
fi
expected="brimblewick: cannot open the game window: the X server has no OpenGL (GLX)"
if [ "$(cat "$err")" != "$expected" ]; then
    echo "FAIL: standard error was not the one line \"$expected\" but:"
    cat "$err"
    exit 1
fi
echo "ok: status $status, $(cat "$err")"

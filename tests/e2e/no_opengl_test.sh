#!/usr/bin/env bash
# On a display without OpenGL the game says so and ends with a non-zero
# status, instead of running on without a picture.
#
#   no_opengl_test.sh GAME
set -u
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

timeout 20 "$game" >/dev/null 2>"$err"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: the game's status was $status (0 is success, 124 a hang)"
    exit 1
fi
if ! grep -q 'brimblewick: .*pixel format' "$err"; then
    echo "FAIL: no message about the pixel format; standard error was:"
    cat "$err"
    exit 1
fi
echo "ok: status $status, $(tail -n 1 "$err")"

#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, which it stops
# afterwards. The server picks a free display number itself (-displayfd), so
# any number of these can run side by side. Each server admits only clients
# that show its own random cookie, which the command finds in the file that
# XAUTHORITY names.
#
#   tests/with-xvfb.sh COMMAND [ARG...]
#
# XVFB_SCREEN sets the screen's size and depth (default 1280x1024x24), and
# XVFB_ARGS adds options of the server's own (say, "-extension GLX"). A
# command that lists a test program's cases (--gtest_list_tests) runs
# without a server. The script writes only to standard error.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

# Listing a test program's cases needs no display: the command runs as it
# is, and its output is only the list.
for arg in "$@"; do
    if [ "$arg" = --gtest_list_tests ]; then
        exec "$@"
    fi
done

dir=$(mktemp -d)
xvfb=
# The server gets five seconds to end after SIGTERM, then SIGKILL, so that a
# stuck server cannot hold the test past its end.
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        local tenths=0
        while kill -0 "$xvfb" 2>/dev/null && [ "$tenths" -lt 50 ]; do
            sleep 0.1
            tenths=$((tenths + 1))
        done
        kill -KILL "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server admits only clients that show its own cookie, a fresh random
# one kept in the authority file $dir/xauthority; the command is given
# that file (XAUTHORITY), so other users' programs cannot reach the server.
# The server reads every cookie of the file whatever display it names, so
# the entry is written before the number is known and again under it after.
# The folder, made by mktemp, is the user's alone.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$dir/xauthority"
if ! xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>"$dir/xauth.log"; then
    echo "with-xvfb: xauth could not write the server's cookie:" >&2
    cat "$dir/xauth.log" >&2
    exit 1
fi

mkfifo "$dir/displayfd"
# shellcheck disable=SC2086 # XVFB_ARGS is a list of words
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp \
    -noreset ${XVFB_ARGS:-} 3>"$dir/displayfd" >"$dir/xvfb.log" 2>&1 &
xvfb=$!

number=
read -r -t 30 number <"$dir/displayfd"
if [ -z "$number" ]; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi

xauth -q remove :0 && xauth -q add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" 2>"$dir/xauth.log" || {
    echo "with-xvfb: xauth could not write the cookie for display :$number:" >&2
    cat "$dir/xauth.log" >&2
    exit 1
}
DISPLAY=":$number" "$@"

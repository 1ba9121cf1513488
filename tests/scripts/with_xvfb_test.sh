#!/usr/bin/env bash
# tests/with-xvfb.sh: the command reaches its server with the cookie it is
# given, a client without it is turned away, and each server has a cookie
# of its own.
#
#   tests/scripts/with_xvfb_test.sh PATH-OF-with-xvfb.sh
set -u
with_xvfb=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"

# Under one server: a client with the cookie, one with an empty authority
# file and one with no authority file at all; then the cookie it had.
cat >"$dir/clients.sh" <<'CLIENTS'
xprop -root >/dev/null 2>&1 && echo admitted || echo refused
: >"$1/empty"
XAUTHORITY="$1/empty" xprop -root >/dev/null 2>&1 && echo admitted || echo refused
env -u XAUTHORITY HOME="$1" xprop -root >/dev/null 2>&1 && echo admitted || echo refused
xauth list "$DISPLAY" | awk '{ print $3 }'
CLIENTS
for run in 1 2; do
    "$with_xvfb" bash "$dir/clients.sh" "$dir" >"$dir/run$run" 2>"$dir/err$run" ||
        fail "run $run: with-xvfb.sh failed: $(cat "$dir/err$run")"
done
[ "$(sed -n 1p "$dir/run1")" = admitted ] || fail "the client with the cookie was refused: $(cat "$dir/err1")"
[ "$(sed -n 2p "$dir/run1")" = refused ] || fail "a client with an empty authority file was admitted"
[ "$(sed -n 3p "$dir/run1")" = refused ] || fail "a client with no authority file was admitted"
cookie1=$(sed -n 4p "$dir/run1")
cookie2=$(sed -n 4p "$dir/run2")
[[ $cookie1 =~ ^[0-9a-f]{32}$ ]] || fail "no 128-bit cookie for the display: '$cookie1'"
[ "$cookie1" != "$cookie2" ] || fail "two servers had the same cookie"

finish

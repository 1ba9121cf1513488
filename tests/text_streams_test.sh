#!/usr/bin/env bash
# brimblewick-text's standard streams: started without them it plays on
# (they read as empty and write to nowhere), and a write that fails ends it
# with one line naming the error and status 1.
#
#   tests/text_streams_test.sh PATH-OF-BRIMBLEWICK-TEXT
set -u
game=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/shell_check.sh"

# expect_status WHAT STATUS EXPECTED
expect_status() {
    [ "$2" -eq "$3" ] || fail "$1: status $2, expected $3; stderr: $(cat "$dir/err" 2>/dev/null)"
}

# Closed descriptors: no input is the end of the game, output goes nowhere.
timeout 10 "$game" <&- >&- 2>&-
expect_status "started with 0, 1 and 2 closed" $? 0
echo CELN | timeout 10 "$game" >&- 2>"$dir/err"
expect_status "started with standard output closed" $? 0
timeout 10 "$game" <&- >"$dir/out" 2>"$dir/err"
expect_status "started with standard input closed" $? 0
grep -q '^ M  N  O  P $' "$dir/out" || fail "standard input closed: no board shown: $(cat "$dir/out")"

# expect_write_error WHAT ERROR-TEXT: status 1 and exactly that one line.
expect_write_error() {
    expect_status "$1" "$status" 1
    [ "$(cat "$dir/err")" = "brimblewick-text: cannot write to standard output: $2" ] ||
        fail "$1: stderr was: $(cat "$dir/err")"
}

timeout 10 "$game" </dev/null >/dev/full 2>"$dir/err"
status=$?
expect_write_error "output on /dev/full" "No space left on device"

# A reader that goes after one line, with SIGPIPE ignored as some parents
# leave it; the keys would go on for long after.
(
    trap '' PIPE
    printf '%4000s' '' | tr ' ' A | timeout 10 "$game" 2>"$dir/err"
    echo $? >"$dir/status"
) | head -n 1 >/dev/null
status=$(cat "$dir/status")
expect_write_error "a closed pipe, SIGPIPE ignored" "Broken pipe"

finish

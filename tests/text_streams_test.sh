#!/usr/bin/env bash
# brimblewick-text's standard streams: started without them it plays on
# (they read as empty and write to nowhere); a reader of its output that
# goes away ends it by SIGPIPE, silently, unless SIGPIPE is ignored; and a
# write that fails (a full disk, that pipe with SIGPIPE ignored) ends it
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

# A reader that goes after the first line, while 100000 keys would keep the
# game writing for long after: with SIGPIPE's default action, as a shell
# leaves it, the game is killed by it (status 141), silently, as cat is;
# where its parent ignores SIGPIPE the write fails instead (EPIPE), which
# ends it with one line and status 1. env sets the disposition either way,
# whatever this test was started with.
# closed_pipe DISPOSITION: --default-signal or --ignore-signal.
closed_pipe() {
    yes c | head -c 100000 | timeout 10 env "$1=PIPE" "$game" 2>"$dir/err" |
        head -n 1 >"$dir/first"
    status=${PIPESTATUS[2]}
    [ "$(cat "$dir/first")" = "$(head -n 1 "$dir/expected-first")" ] ||
        fail "a closed pipe ($1): the reader's line was: $(cat "$dir/first")"
}
timeout 10 "$game" </dev/null >"$dir/expected-first"

closed_pipe --default-signal
expect_status "a closed pipe, SIGPIPE's default action" "$status" 141
[ ! -s "$dir/err" ] || fail "a closed pipe, SIGPIPE's default action: stderr was: $(cat "$dir/err")"

closed_pipe --ignore-signal
expect_write_error "a closed pipe, SIGPIPE ignored" "Broken pipe"

finish

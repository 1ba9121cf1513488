#!/usr/bin/env bash
# brimblewick-text at a real terminal: each scenario runs the game in a tmux
# pane of its own, sends keys to it with send-keys (or signals with kill),
# reads the screen back with capture-pane, and compares the terminal's
# settings (stty -g) from before the game with those after it ended.
#
#   tests/text_terminal_test.sh PATH-OF-BRIMBLEWICK-TEXT
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 PATH-OF-BRIMBLEWICK-TEXT" >&2
    exit 2
fi
game=$(realpath "$1")
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/shell_check.sh"

tmx() { tmux -S "$dir/tmux.sock" -f "$dir/tmux.conf" "$@"; }
cleanup() {
    tmx kill-server 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

# A pane that has ended keeps its last screen, so it can still be read.
echo 'set -g remain-on-exit on' >"$dir/tmux.conf"

# The shell in each pane. Job control (set -m) gives the game a process group
# of its own in the terminal's foreground, as an interactive shell does: the
# terminal's signal keys reach the game alone, and Ctrl+Z really stops it.
# A stopped game is continued at once with fg, after the settings it left
# behind are noted.
# With "nohup" as its third word, the shell ignores the hang-up signal, as
# nohup does, and so does the game it starts; the shell also outlives the
# terminal and still notes how the game ended. With "nonblocking", the
# terminal is left non-blocking (O_NONBLOCK), as a program that shares it
# may leave it. With "piped", the game's output goes to a pipe whose reader
# reads one line and goes.
cat >"$dir/pane.sh" <<'EOF'
set -m
# A game ended by Ctrl+C would otherwise end this shell too, before it notes
# anything; the trap is not passed on to the game.
trap : INT
[ "${3:-}" = nohup ] && trap '' HUP
[ "${3:-}" = nonblocking ] &&
    perl -MFcntl -e 'fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK) or die'
cd "$1"
[ "${3:-}" = piped ] && exec > >(head -n 1 >/dev/null)
stty -g >before
"$2"
status=$?
if [ "$status" -eq 148 ]; then
    stty -g >stopped
    fg
    status=$?
fi
stty -g >after
echo "$status" >status
EOF

scenario=
work=
# fail_scenario MESSAGE: a failed check of the current scenario, shown with
# the pane's screen.
fail_scenario() {
    fail "[$scenario] $*"
    echo "--- screen ---"
    tmx capture-pane -p -t "$scenario"
    echo "--------------"
}

# Polls until the command succeeds; a deadline keeps a broken game from
# hanging the test (it is no claim about speed).
wait_until() {
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

screen() { tmx capture-pane -p -t "$scenario" | grep -v '^Pane is dead'; }
screen_has() { screen | grep -qF -- "$1"; }
expect_screen() { wait_until screen_has "$1" || fail_scenario "the screen never showed '$1'"; }
expect_no_screen() { ! screen_has "$1" || fail_scenario "the screen shows '$1'"; }

# The last lines with something on them, joined by '|' (capture-pane drops
# the spaces at the ends of lines).
screen_ends_with() {
    local lines
    lines=$(screen | grep -v '^$' | tail -n "$(($(tr -cd '|' <<<"$1" | wc -c) + 1))" | paste -sd '|')
    [ "$lines" = "$1" ]
}
expect_screen_end() { wait_until screen_ends_with "$1" || fail_scenario "the screen never ended with '$1'"; }

# Terminal settings seen from outside, while the game runs: keys one at a
# time, not echoed.
pane_tty() { tmx display-message -p -t "$scenario" '#{pane_tty}'; }
in_play_settings() {
    local settings
    settings=$(stty -F "$(pane_tty)" -a) || return 1
    grep -qw -- -icanon <<<"$settings" && grep -qw -- -echo <<<"$settings"
}
expect_play_settings() {
    wait_until in_play_settings ||
        fail_scenario "the terminal is not in single keys without echo: $(stty -F "$(pane_tty)" -a)"
}

game_pid() { ps -o pid= --ppid "$(tmx display-message -p -t "$scenario" '#{pane_pid}')" | tr -d ' '; }
signal_game() { kill "-$1" "$(game_pid)" || fail_scenario "cannot signal the game"; }

# Starts the game in a new pane and waits until it shows its first board;
# "start NAME nohup" starts it with the hang-up signal ignored.
start() {
    scenario=$1
    work=$dir/$scenario
    mkdir "$work"
    tmx new-session -d -s "$scenario" -x 80 -y 50 "bash $dir/pane.sh $work $game ${2:-}"
    expect_screen " M  N  O  P"
    expect_play_settings
}

# Waits for the pane's shell to finish, then checks the game's exit status
# and that the terminal has its own settings again.
expect_end() {
    wait_until test -s "$work/status" || {
        fail_scenario "the game did not end"
        return
    }
    local status
    status=$(cat "$work/status")
    [ "$status" = "$1" ] || fail_scenario "exit status $status, expected $1"
    cmp -s "$work/before" "$work/after" ||
        fail_scenario "terminal settings not restored: before $(cat "$work/before"), after $(cat "$work/after")"
}

# The game's own ways out.
board_after_f='5| A  -  C  D| -  -  -  H| I  -  K  L| M  N  O  P'
board_after_ff='5| A  -  C  D| -  -  -  H| I  -  K  L| M  N  O  P|5| A  B  C  D| E  F  G  H| I  J  K  L| M  N  O  P'

start keys-without-enter
tmx send-keys -t "$scenario" f
expect_screen_end "$board_after_f"
tmx send-keys -t "$scenario" Enter F
expect_screen_end "$board_after_ff"
expect_no_screen "Incorrect choice"
tmx send-keys -t "$scenario" q
expect_screen_end ' A  B  C  D| E  F  G  H| I  J  K  L| M  N  O  P|Game Over!'
expect_end 0

start ctrl-d
tmx send-keys -t "$scenario" C-d
expect_end 0

# A non-blocking terminal: the game waits for its keys all the same.
start nonblocking nonblocking
tmx send-keys -t "$scenario" f
expect_screen_end "$board_after_f"
tmx send-keys -t "$scenario" q
expect_end 0

# Ending signals: the terminal comes back and the signal still ends the game,
# as the shell's status shows (128 + the signal's number).
start ctrl-c
tmx send-keys -t "$scenario" C-c
expect_end 130

start ctrl-backslash
tmx send-keys -t "$scenario" 'C-\'
expect_end 131

start sighup
signal_game HUP
expect_end 129

start sigterm
signal_game TERM
expect_end 143

# Its output to a pipe whose reader has gone: a write (of the first board,
# or of the next key's) kills the game by SIGPIPE, as it does other filters:
# silently, with the terminal's settings put back.
scenario=closed-pipe
work=$dir/$scenario
mkdir "$work"
tmx new-session -d -s "$scenario" -x 80 -y 50 "bash $dir/pane.sh $work $game piped"
wait_until test -s "$work/before" || fail_scenario "the pane's shell never started"
tmx send-keys -t "$scenario" f
expect_end 141
expect_no_screen "brimblewick-text:"

# A hang-up signal that whoever started the game ignores (nohup) stays
# ignored: the game plays on.
start sighup-ignored nohup
signal_game HUP
tmx send-keys -t "$scenario" f
expect_screen_end "$board_after_f"
tmx send-keys -t "$scenario" q
expect_end 0

# The terminal goes away while a game that ignores the hang-up signal waits
# for a key: the read fails (EIO), and the game ends as at the end of its
# input, with status 0, instead of reporting an error or reading on.
start hangup-read-error nohup
tmx kill-pane -t "$scenario"
if wait_until test -s "$work/status"; then
    status=$(cat "$work/status")
    [ "$status" = 0 ] || fail_scenario "exit status $status after the terminal hung up, expected 0"
else
    fail_scenario "the game did not end after its terminal hung up"
fi

# Ctrl+Z: the shell gets its terminal back while the game is stopped, and the
# game takes it over again when continued.
start ctrl-z
tmx send-keys -t "$scenario" C-z
if wait_until test -s "$work/stopped"; then
    cmp -s "$work/before" "$work/stopped" ||
        fail_scenario "terminal settings not restored while stopped: $(cat "$work/stopped")"
    expect_play_settings
    tmx send-keys -t "$scenario" f
    expect_screen_end "$board_after_f"
    tmx send-keys -t "$scenario" q
    expect_end 0
else
    fail_scenario "Ctrl+Z did not stop the game"
fi

finish

#!/usr/bin/env bash
# Runs a test command against the Windows build of the game under Wine:
# BRIMBLEWICK_COMMAND runs EXE in the Wine prefix PREFIX, Wine's own
# diagnostics are off, and the prefix's Wine server is stopped afterwards so
# that nothing of Wine outlives the test's X display.
#
#   tests/windows/with-wine.sh PREFIX EXE COMMAND [ARG...]
set -u

if [ $# -lt 3 ]; then
    echo "usage: $0 PREFIX EXE COMMAND [ARG...]" >&2
    exit 2
fi
if [ ! -f "$1/system.reg" ]; then
    echo "with-wine: $1 is no Wine prefix" >&2
    exit 2
fi
export WINEPREFIX=$1 WINEDEBUG=-all
export BRIMBLEWICK_COMMAND="wine $2"
shift 2

"$@"
status=$?
wineserver --kill 2>/dev/null
exit $status

#!/usr/bin/env bash
# Runs a test command against the Windows build of the game under Wine:
# BRIMBLEWICK_COMMAND runs EXE with the Wine program WINE in the Wine prefix
# PREFIX, Wine's own diagnostics are off, and the prefix's Wine server is
# stopped afterwards so that nothing of Wine outlives the test's X display.
# The test holds the prefix's lock (PREFIX.lock) meanwhile: a test run
# beside it that uses the same prefix waits, rather than having its Wine
# server stopped under it.
# WINE is wine (the system's) or the path of another Wine's wine program,
# with its wineserver beside it.
#
#   tests/windows/with-wine.sh WINE PREFIX EXE COMMAND [ARG...]
set -u

if [ $# -lt 4 ]; then
    echo "usage: $0 WINE PREFIX EXE COMMAND [ARG...]" >&2
    exit 2
fi
# Listing a test program's cases runs nothing under Wine: the command runs
# as it is, without the prefix's lock.
for arg in "${@:4}"; do
    if [ "$arg" = --gtest_list_tests ]; then
        exec "${@:4}"
    fi
done
wine=$1
case "$wine" in
*/*) wineserver=$(dirname "$wine")/wineserver ;;
*) wineserver=wineserver ;;
esac
if [ ! -f "$2/system.reg" ]; then
    echo "with-wine: $2 is no Wine prefix" >&2
    exit 2
fi
exec 8>"$2.lock"
flock 8
export WINEPREFIX=$2 WINEDEBUG=-all
export BRIMBLEWICK_COMMAND="$wine $3"
shift 3

# The lock stays with this script, not with the Wine processes.
"$@" 8>&-
status=$?
"$wineserver" --kill 2>/dev/null
exit $status

#!/usr/bin/env bash
# The main loop sleeps inside SwapBuffers, and the game is linked with
# ASYNCIFY_IGNORE_INDIRECT: Asyncify instruments only the functions that
# reach the sleep through direct calls. A sleep reached through a function
# pointer would unwind into uninstrumented code and abort the game. This
# links the game once more with Asyncify's advice and checks that the
# functions that can sleep form direct chains from main down to the sleep:
# every one of them but main is the callee through which another sleeps.
#
#   asyncify_path_test.sh WEB_CMAKE_TREE      relinks and checks
#   asyncify_path_test.sh --advice FILE       checks advice read from FILE
set -euo pipefail
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../../tests/shell_check.sh"

if [ "${1:-}" = --advice ]; then
    advice=$(cat "$2")
else
    tree=$1
    source "$BRIMBLEWICK_ROOT/scripts/web-toolchain.sh"
    rm -f "$tree/web/brimblewick_asyncify_advice.js"
    advice=$(web_cmake --build "$tree" --target brimblewick_asyncify_advice 2>&1)
fi

# "[asyncify] F can change the state due to G" and "[asyncify] F is an
# import that can change the state".
lines=$(grep '^\[asyncify\]' <<<"$advice" || true)
[ -n "$lines" ] || fail_now "the link gave no Asyncify advice:"$'\n'"$advice"
echo "$lines"

awk '
    / is an import that can change the state/ { imports[$2] = 1; next }
    / can change the state due to / {
        sleeps[$2] = 1
        for (i = 1; i <= NF; i++) if ($i == "to") via[$(i + 1)] = 1
        if ($0 ~ /indirect/) { print "FAIL: " $2 " sleeps through an indirect call"; bad = 1 }
    }
    END {
        if (!("main" in sleeps)) { print "FAIL: main does not reach the sleep by direct calls"; bad = 1 }
        for (f in sleeps)
            if (f != "main" && !(f in via)) {
                print "FAIL: " f " can sleep, but no direct caller of it is instrumented"
                bad = 1
            }
        for (f in imports)
            if (!(f in via)) { print "FAIL: nothing calls the sleep " f " directly"; bad = 1 }
        if (!bad) print "PASS: the sleep is reached from main by direct calls only"
        exit bad
    }' <<<"$lines" || fail "the sleep is not reached by direct calls alone (above)"
finish

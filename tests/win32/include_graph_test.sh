#!/usr/bin/env bash
# The Win32 layer's files depend on one another without a cycle. A header
# and the source of the same name are one node (the source may use what the
# header's users give it); a file's quoted includes are its edges. A cycle
# fails the test, and tsort names the files on it.
#
#   tests/win32/include_graph_test.sh win32/src
set -u
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../shell_check.sh"
cd "$1" || exit 2

edges=$(
    for file in *.h *.cpp; do
        node=${file%.*}
        # Every node appears, so that a file without includes is checked too.
        echo "$node $node"
        sed -n 's/^#include "\([^"]*\)\.h"$/\1/p' "$file" | while read -r header; do
            [ "$header" = "$node" ] || echo "$node $header"
        done
    done
)
tsort <<<"$edges" >/dev/null || fail "the includes of $PWD form a cycle (above)"
finish

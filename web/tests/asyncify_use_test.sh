#!/usr/bin/env bash
# Which of the browser build's programs carry Asyncify, by their run times
# (the .js beside each .wasm, which wires up the instrumented wasm's
# asyncify_* exports): the game, whose loop the browser drives a pass at a
# time, has none; the programs whose loops sleep in SwapBuffers (the input
# and swap-interval probes, over win32_main) and the layer's API tables
# (whose test bodies wait) have it, and the front end's suites, which never
# wait, and the probe of the loop the browser drives have none.
#
#   asyncify_use_test.sh WEB_BUILD     the CMake tree's web/ folder
set -euo pipefail
# shellcheck source=tests/shell_check.sh
source "$(dirname "$0")/../../tests/shell_check.sh"
build=$1

expect() { # expect yes|no PROGRAM.js
    local file=$build/$2 found=no
    if [ ! -s "$file" ]; then
        fail "$2 is missing"
        return
    fi
    grep -q 'asyncify_start_unwind' "$file" && found=yes
    if [ "$found" = "$1" ]; then
        echo "ok: $2 $([ "$1" = yes ] && echo carries || echo "has no") Asyncify"
    else
        fail "$2 $([ "$1" = yes ] && echo "has no" || echo carries) Asyncify"
    fi
}

expect no brimblewick.js
expect yes tests/web_dom_input_probe.js
expect yes tests/web_swap_interval_probe.js
expect yes tests/web_layer_api_test.js
expect no tests/web_selection_test.js
expect no tests/web_window_procedure_test.js
expect no tests/web_render_test.js
expect no tests/web_gl_subset_test.js
expect no tests/web_browser_loop_probe.js
finish

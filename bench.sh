#!/usr/bin/env bash
# Measures the game's frame loop against bare Xlib + GLX programs on a
# private Xvfb server, and prints the ratios:
#   - frame rates, medians of repetitions run in random order (Google
#     Benchmark's random interleaving): a bare clear-and-swap loop, the bare
#     loop drawing the game's frame, the game's own loop pass, and Render
#     against the bare frame with glFinish;
#   - instructions per frame under callgrind, the game's loop pass against
#     the bare loop drawing the same frame (passes after a warm-up);
#   - start-up to the first swapped frame and peak resident memory, the
#     game against a bare program that draws the same frame;
#   - frame pacing, as a player meets it: the game left alone (frames a
#     second, and its CPU with the X server's against the unpaced bare
#     loop's), its frame rate with pacing off, and the time from a click to
#     the screen.
# These measure throughput with the game's frame pacing off (vblank_mode=0),
# and the renderer on one thread (LP_NUM_THREADS=0) on both sides of every
# ratio; the pacing figures run the programs as a player would, paced and
# with the renderer's own threads. Both sides share one fresh shader cache.
#
#   ./bench.sh [ROUNDS]     ROUNDS repetitions, rounds and runs (default 7)
#   ./bench.sh web [ROUNDS] [NAME=PAGE...]
#                           the browser build in headless Chromium instead,
#                           beside the game built as before, its loop
#                           sleeping in SwapBuffers (Asyncify): the page's
#                           files and their gzip sizes, the first frame
#                           after navigation, the time a frame with the
#                           frame unchanged and changing every frame once
#                           the program runs optimised code, against a
#                           bare WebGL page, and at rest the whole
#                           browser's CPU time a second and animation
#                           frames a second against a blank page and the
#                           bare one, and the time from a click after the
#                           rest to its frame, each with its spread across
#                           loads, and the machine's load
#                           (web/bench/web_bench.cjs); with NAME=PAGE, other
#                           builds' page folders measured beside the game
#                           (the first frame and the frames only)
#
# BUILD_DIR chooses the build folder (default build/bench; the browser's is
# build/bench-web/tree, its page in build/bench-web/page); SKIP_CALLGRIND=1
# leaves out the instruction counts, which take a few minutes.
source "$(dirname "$0")/scripts/command.sh"
cd "$BRIMBLEWICK_ROOT"

if [ "${1:-}" = web ]; then
    source scripts/web-toolchain.sh
    ensure_packages "${WEB_TEST_PACKAGES[@]}"
    web_tree=build/bench-web/tree page=build/bench-web/page
    # A fresh folder: the page's sizes are those of every file in it.
    rm -rf "$page"
    BRIMBLEWICK_WEB_TREE=$web_tree ./build-web.sh "$page" >/dev/null
    web_cmake --build "$web_tree" --parallel "$(nproc)" \
        --target brimblewick_blocking_loop brimblewick_layer_loop >/dev/null
    BRIMBLEWICK_NODE_MODULES=$(web_node_modules) \
        exec node web/bench/web_bench.cjs "$page" "$web_tree/web" "${2:-7}" "${@:3}"
fi

rounds=${1:-7}
build=${BUILD_DIR:-build/bench}

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
# The game and the benchmarks; no tests.
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DBRIMBLEWICK_BENCHMARKS=ON
cmake --build "$build" --parallel "$(nproc)"

export LP_NUM_THREADS=0 vblank_mode=0
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
export MESA_SHADER_CACHE_DIR=$cache

bench=$(cd "$build/bench" && pwd)
game=$(cd "$build" && pwd)/brimblewick

# The ratios of frame rates from frame_loop_bench's JSON report: the median
# time per frame of each loop over the repetitions, against each other.
frame_rate_ratios() {
    jq -r '.benchmarks[]
        | select(.run_type == "aggregate" and .aggregate_name == "median")
        | "\(.run_name | sub("/.*"; "")) \(.real_time) \(.time_unit)"' "$1" |
        awk -v rounds="$rounds" -v threads="${LP_NUM_THREADS-unset}" '
        $3 != "ms" { print "frame_loop_bench: " $1 " is timed in " $3 ", not ms" > "/dev/stderr"; exit 1 }
        { ms[$1] = $2 }
        END {
            split("bare_clear_swap bare_frame game_loop_pass bare_frame_glFinish Render_glFinish", names)
            for (i in names)
                if (!(names[i] in ms)) {
                    print "frame_loop_bench: no median for " names[i] > "/dev/stderr"
                    exit 1
                }
            printf "\nFrame-rate ratios, medians of %d repetitions in random order (LP_NUM_THREADS=%s):\n", rounds, threads
            printf "  bare frame loop / bare clear-and-swap loop        %.3f\n", ms["bare_clear_swap"] / ms["bare_frame"]
            printf "  game loop pass  / bare clear-and-swap loop        %.3f\n", ms["bare_clear_swap"] / ms["game_loop_pass"]
            printf "  game loop pass  / bare frame loop                 %.3f   (target >= 0.97)\n", ms["bare_frame"] / ms["game_loop_pass"]
            printf "  Render+glFinish / bare frame+glFinish             %.3f\n", ms["bare_frame_glFinish"] / ms["Render_glFinish"]
            printf "Time per frame, medians: bare clear-and-swap %.3f ms, bare frame %.3f ms, game loop pass %.3f ms\n", ms["bare_clear_swap"], ms["bare_frame"], ms["game_loop_pass"]
        }'
}

measure() {
    echo "=== Frame rates ==="
    "$bench/frame_loop_bench" --benchmark_repetitions="$rounds" \
        --benchmark_enable_random_interleaving=true --benchmark_min_time=0.5 \
        --benchmark_display_aggregates_only=true \
        --benchmark_out="$cache/frame_rates.json" --benchmark_out_format=json
    frame_rate_ratios "$cache/frame_rates.json"

    echo
    echo "=== Start-up and memory ==="
    "$bench/startup_bench" "$bench/libfirst_swap_probe.so" "$rounds" 300 \
        "$game" "$bench/bare_first_frame"
    echo "Against a bare program that also loads GLU:"
    "$bench/startup_bench" "$bench/libfirst_swap_probe.so" "$rounds" 300 \
        "$game" "$bench/bare_first_frame_glu"

    echo
    echo "=== Frame pacing ==="
    env -u LP_NUM_THREADS "$bench/pacing_bench" "$bench/libswap_report_probe.so" \
        "$(((rounds + 1) / 2))" "$game" "$bench/bare_first_frame"

    [ "${SKIP_CALLGRIND:-0}" = 1 ] && return 0
    echo
    echo "=== Instructions per frame (callgrind) ==="
    local passes=100 loop
    for loop in bare-clear bare-frame game; do
        valgrind --tool=callgrind --toggle-collect=measured_passes \
            --callgrind-out-file="$cache/callgrind.$loop" \
            "$bench/frame_instructions" "$loop" "$passes" >/dev/null 2>"$cache/valgrind.$loop" &
    done
    wait
    for loop in bare-clear bare-frame game; do
        sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$cache/callgrind.$loop" >"$cache/ir.$loop"
        [ -s "$cache/ir.$loop" ] || { cat "$cache/valgrind.$loop" >&2; return 1; }
    done
    awk -v clear="$(cat "$cache/ir.bare-clear")" -v frame="$(cat "$cache/ir.bare-frame")" \
        -v game="$(cat "$cache/ir.game")" -v passes="$passes" 'BEGIN {
        printf "  bare clear-and-swap loop  %12.0f instructions a frame\n", clear / passes
        printf "  bare frame loop           %12.0f instructions a frame\n", frame / passes
        printf "  game loop pass            %12.0f instructions a frame\n", game / passes
        printf "  game / bare frame         %12.5f   (target <= 1.005)\n", game / frame
    }'
}

export -f measure frame_rate_ratios
export rounds bench game cache
# Mesa says on every start that vblank_mode came from the environment.
tests/with-xvfb.sh bash -c measure 2> >(grep -v '^ATTENTION: default value of option vblank_mode' >&2)

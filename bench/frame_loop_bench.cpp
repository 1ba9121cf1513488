// Frame rates of the game's loop against a bare Xlib + GLX loop, measured in
// one run on windows of the game's client size: one benchmark per loop, each
// timing real time per frame.
//
//   frame_loop_bench [Google Benchmark flags]
//
// bench.sh runs them with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, so that the machine's drift hits
// every loop alike, and reads the medians from the JSON report
// (--benchmark_out) to print the ratios. Run it under an X server (bench.sh
// starts a private Xvfb); on Mesa's software renderer set LP_NUM_THREADS=0
// to keep the renderer on the calling thread, as the instruction counts do.
#include "bare_frame.h"
#include "bare_glx_window.h"
#include "game_loop.h"
#include "main.h"
#include "x_window_lookup.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace
{

// The game's window at the top left, the bare one beside it: neither covers
// the other, so both show every pixel of every frame.
constexpr int kBareWindowX = 600;

// A click on square F on one pass in this many, through the X server.
constexpr int kPassesPerClick = 32;
constexpr int kSquareFx = 180, kSquareFy = 150;

struct Loops {
    GameWindow game;
    BareGlxWindow *bare = nullptr;
    Window game_x_window = None;
};
Loops loops;

void use_game_context() { wglMakeCurrent(loops.game.hdc, loops.game.hrc); }

void bare_clear_swap(benchmark::State &state)
{
    loops.bare->make_current();
    for (auto _ : state) {
        loops.bare->drain_events();
        draw_clear_frame();
        loops.bare->swap();
    }
}

void bare_frame(benchmark::State &state)
{
    loops.bare->make_current();
    for (auto _ : state) {
        loops.bare->drain_events();
        draw_bare_frame();
        loops.bare->swap();
    }
}

// Clicking F twice leaves the board as it was, so every round draws the
// same frames.
void game_loop_passes(benchmark::State &state)
{
    use_game_context();
    long pass = 0;
    for (auto _ : state) {
        if (++pass % kPassesPerClick == 0)
            send_left_click(loops.bare->display(), loops.game_x_window, kSquareFx, kSquareFy);
        game_loop_pass(loops.game.hdc);
    }
}

void bare_frame_finish(benchmark::State &state)
{
    loops.bare->make_current();
    for (auto _ : state) {
        draw_bare_frame();
        glFinish();
    }
}

void render_finish(benchmark::State &state)
{
    use_game_context();
    for (auto _ : state) {
        Render();
        glFinish();
    }
}

struct Case {
    const char *name;
    void (*run)(benchmark::State &);
};

const Case kCases[] = {
    {"bare_clear_swap", bare_clear_swap}, {"bare_frame", bare_frame},
    {"game_loop_pass", game_loop_passes}, {"bare_frame_glFinish", bare_frame_finish},
    {"Render_glFinish", render_finish},
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    if (!open_game_window(loops.game))
        return 1;
    // The bare loop draws with the very configuration the layer chose.
    int game_fbconfig = 0;
    glXQueryContext(glXGetCurrentDisplay(), glXGetCurrentContext(), GLX_FBCONFIG_ID,
                    &game_fbconfig);
    BareGlxWindow bare(kBareWindowX, 0, game_client_width, game_client_height, game_fbconfig);
    if (!bare.ok()) {
        std::fprintf(stderr, "frame_loop_bench: %s\n", bare.error());
        return 1;
    }
    loops.bare = &bare;
    setup_bare_projection();
    XSync(bare.display(), False);
    loops.game_x_window = find_window_named(bare.display(), "Brimblewick");
    if (loops.game_x_window == None) {
        std::fprintf(stderr, "frame_loop_bench: cannot find the game's window\n");
        return 1;
    }

    for (const Case &c : kCases)
        benchmark::RegisterBenchmark(c.name, c.run)->UseRealTime()->Unit(benchmark::kMillisecond);
    // The game's trace lines (one per move) go where a player's terminal
    // would take them, but not into the report.
    std::ofstream discard("/dev/null");
    std::streambuf *console = std::cout.rdbuf(discard.rdbuf());
    std::ostream report(console);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.rdbuf(console);

    loops.bare = nullptr;
    close_game_window(loops.game);
    benchmark::Shutdown();
    return 0;
}

// Frame rates of the game's loop against a bare Xlib + GLX loop, measured in
// one run on windows of the game's client size, in interleaved rounds so
// that the machine's drift hits every loop alike. Prints each loop's time
// per frame as Google Benchmark does, then the ratios, median over rounds.
//
//   frame_loop_bench [--rounds=N] [--seconds=S] [Google Benchmark flags]
//
// Run it under an X server (bench.sh starts a private Xvfb); on Mesa's
// software renderer set LP_NUM_THREADS=0 to keep the renderer on the
// calling thread, as the instruction counts do.
#include "bare_frame.h"
#include "bare_glx_window.h"
#include "game_loop.h"
#include "main.h"
#include "x_window_lookup.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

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

// Keeps every run's real time per iteration, by case and round.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, std::vector<double>> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            // "round<N>/<case>/<options>"
            const size_t start = name.find('/') + 1;
            const std::string name_of_case = name.substr(start, name.find('/', start) - start);
            seconds[name_of_case].push_back(run.real_accumulated_time /
                                            static_cast<double>(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median over rounds of the per-round ratio of two cases' times.
double median_ratio(const RatioReporter &r, const char *numerator, const char *denominator)
{
    const std::vector<double> &a = r.seconds.at(numerator);
    const std::vector<double> &b = r.seconds.at(denominator);
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return median(ratios);
}

void print_ratios(const RatioReporter &r, int rounds)
{
    const char *threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nFrame-rate ratios, median of %d interleaved rounds (LP_NUM_THREADS=%s):\n",
                rounds, threads != nullptr ? threads : "unset");
    std::printf("  bare frame loop / bare clear-and-swap loop        %.3f\n",
                median_ratio(r, "bare_clear_swap", "bare_frame"));
    std::printf("  game loop pass  / bare clear-and-swap loop        %.3f\n",
                median_ratio(r, "bare_clear_swap", "game_loop_pass"));
    std::printf("  game loop pass  / bare frame loop                 %.3f   (target >= 0.97)\n",
                median_ratio(r, "bare_frame", "game_loop_pass"));
    std::printf("  Render+glFinish / bare frame+glFinish             %.3f\n",
                median_ratio(r, "bare_frame_glFinish", "Render_glFinish"));
    std::printf("Time per frame, medians: bare clear-and-swap %.3f ms, bare frame %.3f ms, "
                "game loop pass %.3f ms\n",
                1e3 * median(r.seconds.at("bare_clear_swap")),
                1e3 * median(r.seconds.at("bare_frame")),
                1e3 * median(r.seconds.at("game_loop_pass")));
}

// Takes --rounds=N and --seconds=S out of the arguments.
void take_own_flags(int &argc, char **argv, int &rounds, double &seconds)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            seconds = std::max(0.01, std::atof(argv[i] + 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 5;
    double seconds = 0.5;
    take_own_flags(argc, argv, rounds, seconds);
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

    for (int round = 1; round <= rounds; ++round) {
        for (const Case &c : kCases) {
            const std::string name = "round" + std::to_string(round) + "/" + c.name;
            benchmark::RegisterBenchmark(name.c_str(), c.run)
                ->UseRealTime()
                ->MinTime(seconds)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // The game's trace lines (one per move) go where a player's terminal
    // would take them, but not into the report.
    std::ofstream discard("/dev/null");
    std::streambuf *console = std::cout.rdbuf(discard.rdbuf());
    std::ostream report(console);
    RatioReporter reporter;
    reporter.SetOutputStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.rdbuf(console);
    print_ratios(reporter, rounds);

    loops.bare = nullptr;
    close_game_window(loops.game);
    benchmark::Shutdown();
    return 0;
}

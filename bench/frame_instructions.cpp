// Runs one frame loop for a counted number of passes after a warm-up, for
// callgrind to count the instructions of those passes alone:
//
//   valgrind --tool=callgrind --toggle-collect=measured_passes
//            frame_instructions LOOP PASSES
//
// LOOP is bare-clear (drain, clear, swap), bare-frame (drain, the game's
// frame drawn straight, swap) or game (the game's loop pass through the
// Win32 layer and the front end). The window is the game's client size.
#include "bare_frame.h"
#include "bare_glx_window.h"
#include "game_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int kWarmUpPasses = 100;

enum class Loop { BareClear, BareFrame, Game };

BareGlxWindow *bare = nullptr;
HDC game_dc = nullptr;

void pass(Loop loop)
{
    switch (loop) {
    case Loop::BareClear:
        bare->drain_events();
        draw_clear_frame();
        bare->swap();
        break;
    case Loop::BareFrame:
        bare->drain_events();
        draw_bare_frame();
        bare->swap();
        break;
    case Loop::Game:
        game_loop_pass(game_dc);
        break;
    }
}

} // namespace

// The passes callgrind counts: everything this function runs and calls.
extern "C" __attribute__((noinline)) void measured_passes(int loop, long passes)
{
    for (long i = 0; i < passes; ++i)
        pass(static_cast<Loop>(loop));
}

int main(int argc, char **argv)
{
    const char *names[] = {"bare-clear", "bare-frame", "game"};
    int loop = -1;
    for (int i = 0; argc == 3 && i < 3; ++i)
        if (std::strcmp(argv[1], names[i]) == 0)
            loop = i;
    const long passes = argc == 3 ? std::atol(argv[2]) : 0;
    if (loop < 0 || passes <= 0) {
        std::fprintf(stderr, "usage: %s bare-clear|bare-frame|game PASSES\n", argv[0]);
        return 2;
    }

    GameWindow game;
    BareGlxWindow *window = nullptr;
    if (static_cast<Loop>(loop) == Loop::Game) {
        if (!open_game_window(game))
            return 1;
        game_dc = game.hdc;
    } else {
        window = new BareGlxWindow(0, 0, game_client_width, game_client_height);
        if (!window->ok()) {
            std::fprintf(stderr, "frame_instructions: %s\n", window->error());
            return 1;
        }
        bare = window;
        init_glut_for_text();
        setup_bare_projection();
    }
    for (int i = 0; i < kWarmUpPasses; ++i)
        pass(static_cast<Loop>(loop));
    measured_passes(loop, passes);
    std::printf("%s: %ld passes after %d of warm-up\n", names[loop], passes, kWarmUpPasses);

    delete window;
    close_game_window(game);
    return 0;
}

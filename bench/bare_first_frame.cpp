// The bare counterpart of the game for start-up and memory: opens an Xlib +
// GLX window of the game's client size and draws the game's first frame
// with straight GL and GLUT calls, again and again like the game, until it
// is killed (startup_bench's probe ends it after a chosen swap).
#include "bare_frame.h"
#include "bare_glx_window.h"

#include <cstdio>

// The game's client size, as in game_loop.h; this program links nothing of
// the game so that it loads only Xlib, GL and GLUT.
constexpr int kClientWidth = 494;
constexpr int kClientHeight = 462;

int main()
{
    BareGlxWindow window(0, 0, kClientWidth, kClientHeight);
    if (!window.ok()) {
        std::fprintf(stderr, "bare_first_frame: %s\n", window.error());
        return 1;
    }
    // As the game does: GLUT after the window, then the coordinate system.
    init_glut_for_text();
    setup_bare_projection();
    for (;;) {
        window.drain_events();
        draw_bare_frame();
        window.swap();
    }
}

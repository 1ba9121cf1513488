// The bare counterpart of the game for start-up and memory: opens an Xlib +
// GLX window of the game's client size and draws the game's first frame
// with straight GL and GLUT calls, again and again like the game, until it
// is killed (startup_bench's probe ends it after a chosen swap). Built
// twice: bare_first_frame loads only Xlib, GL and GLUT; bare_first_frame_glu
// also loads GLU, as the game does, and sets its coordinates with
// gluOrtho2D, as the game does.
#include "bare_frame.h"
#include "bare_glx_window.h"
#include "game_frame.h"

#include <cstdio>

#ifdef BARE_FIRST_FRAME_WITH_GLU
#include <GL/glu.h>
#endif

int main()
{
    // The game's client size; the program links nothing of the game.
    BareGlxWindow window(0, 0, test_support::game_client_width, test_support::game_client_height);
    if (!window.ok()) {
        std::fprintf(stderr, "bare_first_frame: %s\n", window.error());
        return 1;
    }
    // As the game does: GLUT after the window, then the coordinate system.
    init_glut_for_text();
#ifdef BARE_FIRST_FRAME_WITH_GLU
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluOrtho2D(0, 800, 0, 425);
#else
    setup_bare_projection();
#endif
    for (;;) {
        window.drain_events();
        draw_bare_frame();
        window.swap();
    }
}

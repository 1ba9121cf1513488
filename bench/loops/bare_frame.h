// The game's frame on its starting board (instructions, sixteen grey cells,
// their outlines), drawn with the same GL and GLUT calls as the game makes
// but straight, without the board model or the front end.
#pragma once

// The first call initialises GLUT, which the bitmap font needs, with a
// program name alone; later calls do nothing.
void init_glut_for_text();

// The game's 800 x 425 coordinate system on the current context.
void setup_bare_projection();

// One frame into the back buffer of the current context.
void draw_bare_frame();

// The clear-only frame of the bare loop: white, like the game's background.
void draw_clear_frame();

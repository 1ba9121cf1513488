// The text the bitmap font draws in a frame, for the page (glut_font.cpp).
#pragma once

// The frame is done: its text goes to the page when it differs from the
// last frame's, and the next frame starts with none.
void end_frame_text();

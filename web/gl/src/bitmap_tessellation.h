// The triangles of a recorded bitmap, queued on the WebGL batch when the
// frame is drawn: its set bits as rectangles of pixels in one colour.
#pragma once

#include "webgl_draw.h"

#include <cstddef>

// A bitmap's pixels from (left, bottom) in the viewport it was recorded
// in, `width` bits a row from the bottom row up, rows `stride` bytes apart.
void draw_bitmap(WebGlBatch &batch, const int viewport[4], int left, int bottom, int width,
                 int height, const float colour[4], const unsigned char *bits, size_t stride);

// Between clip coordinates and window coordinates, through a viewport: how
// the state places the raster position and how tessellation places the
// pixels of wide lines and bitmaps.
#pragma once

#include "webgl_draw.h"

struct Vec4 {
    float x, y, z, w;
};

// Clip coordinates to window coordinates through the viewport.
Vec4 window_of(const int viewport[4], const Vec4 &clip);

// A point in window coordinates (pixels from the viewport's lower left) as
// a clip-space vertex of the colour (pack_colour's).
ClipVertex clip_vertex_at(const int viewport[4], float x, float y, const unsigned char rgba[4]);

// The triangles of a recorded primitive, queued on the WebGL batch when the
// frame is drawn. Filled primitives go to WebGL as they are; lines become
// quads, since WebGL draws no line wider than one pixel.
#pragma once

#include "viewport_transform.h"
#include "webgl_draw.h"

#include <GL/gl.h>

#include <cstddef>

// A vertex between glBegin and glEnd: clip coordinates and its colour.
struct ImmediateVertex {
    Vec4 clip;
    float colour[4];
};

// A primitive of `mode` (glBegin's) from its vertices, in the viewport it
// was recorded in; the line width counts for lines only.
void draw_primitive(WebGlBatch &batch, const int viewport[4], GLenum mode, float line_width,
                    const ImmediateVertex *vertices, size_t count);

// The raster position and bitmaps: glBitmap's set bits drawn as runs of
// pixel-sized rectangles in the colour the raster position took.
#include "gl_context.h"

#include <cmath>
#include <cstring>

namespace
{

void set_raster_position(float x, float y)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    const Vec4 clip = clip_of(*gl, x, y, 0);
    // A position outside the clip volume makes the raster position invalid,
    // and bitmaps are then not drawn.
    gl->raster_valid = std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w &&
                       std::fabs(clip.z) <= clip.w;
    gl->raster_position = window_of(*gl, clip);
    std::memcpy(gl->raster_colour, gl->colour, sizeof gl->colour);
}

void pixel_run(GlSubsetContext &gl, int x0, int x1, int y)
{
    const float *c = gl.raster_colour;
    const float left = static_cast<float>(x0), right = static_cast<float>(x1);
    const float bottom = static_cast<float>(y), top = static_cast<float>(y + 1);
    const ClipVertex a = clip_vertex_at(gl, left, bottom, c);
    const ClipVertex b = clip_vertex_at(gl, right, bottom, c);
    const ClipVertex d = clip_vertex_at(gl, right, top, c);
    const ClipVertex e = clip_vertex_at(gl, left, top, c);
    gl.batch.triangle(a, b, d);
    gl.batch.triangle(a, d, e);
}

} // namespace

void glRasterPos2i(GLint x, GLint y)
{
    set_raster_position(static_cast<float>(x), static_cast<float>(y));
}

void glRasterPos2f(GLfloat x, GLfloat y) { set_raster_position(x, y); }

void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte *bitmap)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (width < 0 || height < 0) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    if (!gl->raster_valid)
        return;
    if (bitmap != nullptr) {
        // The lower left pixel, with the small bias fixed-function
        // pipelines add so that a position a rounding error short of a
        // pixel edge still lands on that pixel.
        const float epsilon = 0.0001f;
        const int left = static_cast<int>(std::floor(gl->raster_position.x + epsilon - xorig));
        const int bottom = static_cast<int>(std::floor(gl->raster_position.y + epsilon - yorig));
        // Rows from the bottom, most significant bit first, each padded to
        // the unpack alignment.
        const int row_bytes = (width + 7) / 8;
        const int a = gl->unpack_alignment;
        const int stride = (row_bytes + a - 1) / a * a;
        for (int row = 0; row < height; ++row) {
            const GLubyte *bits = bitmap + row * stride;
            int run_start = -1;
            for (int i = 0; i <= width; ++i) {
                const bool set = i < width && (bits[i / 8] & (0x80 >> (i % 8))) != 0;
                if (set && run_start < 0)
                    run_start = i;
                if (!set && run_start >= 0) {
                    pixel_run(*gl, left + run_start, left + i, bottom + row);
                    run_start = -1;
                }
            }
        }
    }
    gl->raster_position.x += xmove;
    gl->raster_position.y += ymove;
}

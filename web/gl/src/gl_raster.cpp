// The raster position and bitmaps: glBitmap's bits recorded into the
// frame in the colour the raster position took (their rectangles of
// pixels are made when it is drawn, bitmap_tessellation.h).
#include "gl_context.h"

#include "viewport_transform.h"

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
    gl->raster_valid =
        std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w && std::fabs(clip.z) <= clip.w;
    gl->raster_position = window_of(gl->viewport, clip);
    std::memcpy(gl->raster_colour, gl->colour, sizeof gl->colour);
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
    if (GlSubsetContext *gl = gl_outside_begin())
        bitmap_at_raster(*gl, width, height, xorig, yorig, xmove, ymove, bitmap,
                         gl->unpack_alignment);
}

void bitmap_at_raster(GlSubsetContext &gl, GLsizei width, GLsizei height, GLfloat xorig,
                      GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte *bitmap,
                      int alignment)
{
    if (width < 0 || height < 0) {
        record_error(gl, GL_INVALID_VALUE);
        return;
    }
    if (!gl.raster_valid)
        return;
    if (bitmap != nullptr) {
        // The lower left pixel, with the small bias fixed-function
        // pipelines add so that a position a rounding error short of a
        // pixel edge still lands on that pixel.
        const float epsilon = 0.0001f;
        const int left = static_cast<int>(std::floor(gl.raster_position.x + epsilon - xorig));
        const int bottom = static_cast<int>(std::floor(gl.raster_position.y + epsilon - yorig));
        // Rows from the bottom, most significant bit first, each padded to
        // the alignment.
        const int row_bytes = (width + 7) / 8;
        const int stride = (row_bytes + alignment - 1) / alignment * alignment;
        gl.frame.bitmap(left, bottom, width, height, gl.raster_colour, bitmap, stride);
    }
    gl.raster_position.x += xmove;
    gl.raster_position.y += ymove;
}

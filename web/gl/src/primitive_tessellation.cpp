#include "primitive_tessellation.h"

#include <cmath>

namespace
{

ClipVertex clip_vertex(const ImmediateVertex &v)
{
    ClipVertex c = {v.clip.x / v.clip.w, v.clip.y / v.clip.w, {}};
    pack_colour(v.colour, c.rgba);
    return c;
}

void triangle(WebGlBatch &batch, const ImmediateVertex &a, const ImmediateVertex &b,
              const ImmediateVertex &c)
{
    batch.triangle(clip_vertex(a), clip_vertex(b), clip_vertex(c));
}

// The triangles (a, b, c) and (a, c, d).
void quad(WebGlBatch &batch, const ImmediateVertex &a, const ImmediateVertex &b,
          const ImmediateVertex &c, const ImmediateVertex &d)
{
    batch.quad(clip_vertex(a), clip_vertex(b), clip_vertex(c), clip_vertex(d));
}

// How far along its major axis a segment's pixels lie from their centres
// under the diamond-exit rule of thin lines: a pixel counts when the
// segment leaves its diamond (|dx| + |dy| < 1/2 around the pixel's centre)
// between the segment's ends, and a segment at distance d from the centre
// line of its pixel row leaves a diamond 1/2 - |d| past its centre.
float diamond_exit_offset(float minor)
{
    const float d = minor - (std::floor(minor) + 0.5f);
    return 0.5f - std::fabs(d);
}

// An aliased wide line as OpenGL rasterises it: the pixels of the thin
// line by the diamond-exit rule along the major axis, each widened into a
// run of `width` pixels centred on the line across it (a column for an
// x-major segment, a row for a y-major one). Drawn as the quad that covers
// exactly those pixel centres, in the colour of the segment's last vertex
// (flat shading is what a colour per line gives; smooth shading of one
// colour looks the same). The exit offset is taken at the segment's start,
// which is exact for the horizontal and vertical lines the game draws.
void wide_line(WebGlBatch &batch, const int viewport[4], float line_width,
               const ImmediateVertex &from, const ImmediateVertex &to)
{
    const Vec4 a = window_of(viewport, from.clip);
    const Vec4 b = window_of(viewport, to.clip);
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0)
        return;
    const float half = std::fmax(std::round(line_width), 1.0f) * 0.5f;
    float ax = a.x, ay = a.y, bx = b.x, by = b.y;
    float ox = 0, oy = 0; // from the line to one long side of the quad
    if (std::fabs(dx) >= std::fabs(dy)) {
        const float shift = diamond_exit_offset(a.y);
        ax -= dx > 0 ? shift : -shift, bx -= dx > 0 ? shift : -shift;
        oy = half;
    } else {
        const float shift = diamond_exit_offset(a.x);
        ay -= dy > 0 ? shift : -shift, by -= dy > 0 ? shift : -shift;
        ox = half;
    }
    unsigned char colour[4];
    pack_colour(to.colour, colour);
    batch.quad(clip_vertex_at(viewport, ax - ox, ay - oy, colour),
               clip_vertex_at(viewport, bx - ox, by - oy, colour),
               clip_vertex_at(viewport, bx + ox, by + oy, colour),
               clip_vertex_at(viewport, ax + ox, ay + oy, colour));
}

} // namespace

void draw_primitive(WebGlBatch &batch, const int viewport[4], GLenum mode, float line_width,
                    const ImmediateVertex *v, size_t n)
{
    switch (mode) {
    case GL_LINES:
        for (size_t i = 1; i < n; i += 2)
            wide_line(batch, viewport, line_width, v[i - 1], v[i]);
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (size_t i = 1; i < n; ++i)
            wide_line(batch, viewport, line_width, v[i - 1], v[i]);
        if (mode == GL_LINE_LOOP && n > 1)
            wide_line(batch, viewport, line_width, v[n - 1], v[0]);
        break;
    case GL_TRIANGLES:
        for (size_t i = 2; i < n; i += 3)
            triangle(batch, v[i - 2], v[i - 1], v[i]);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 2; i < n; ++i) {
            if (i % 2 == 0)
                triangle(batch, v[i - 2], v[i - 1], v[i]);
            else
                triangle(batch, v[i - 1], v[i - 2], v[i]);
        }
        break;
    case GL_QUADS:
        for (size_t i = 3; i < n; i += 4)
            quad(batch, v[i - 3], v[i - 2], v[i - 1], v[i]);
        break;
    case GL_QUAD_STRIP:
        for (size_t i = 3; i < n; i += 2)
            quad(batch, v[i - 3], v[i - 2], v[i], v[i - 1]);
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON: {
        // A convex polygon is the fan around its first vertex, two of its
        // triangles a quad.
        size_t i = 2;
        for (; i + 1 < n; i += 2)
            quad(batch, v[0], v[i - 1], v[i], v[i + 1]);
        if (i < n)
            triangle(batch, v[0], v[i - 1], v[i]);
        break;
    }
    default:
        break;
    }
}

// glBegin/glEnd immediate mode: the current colour, vertices, and the
// primitives they make, recorded into the frame and drawn as triangles.
// Filled primitives go to WebGL as they are; lines become quads, since
// WebGL draws no line wider than one pixel.
#include "gl_context.h"

#include <cmath>
#include <cstring>

namespace
{

void set_colour(float r, float g, float b, float a)
{
    // Allowed between glBegin and glEnd.
    if (GlSubsetContext *gl = current_gl()) {
        const float c[4] = {r, g, b, a};
        std::memcpy(gl->colour, c, sizeof c);
    }
}

void add_vertex(float x, float y, float z)
{
    GlSubsetContext *gl = current_gl();
    // Outside glBegin/glEnd a vertex has no effect.
    if (gl == nullptr || !gl->inside_begin)
        return;
    ImmediateVertex v;
    v.clip = clip_of(*gl, x, y, z);
    std::memcpy(v.colour, gl->colour, sizeof v.colour);
    gl->vertices.push_back(v);
}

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

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { set_colour(red, green, blue, 1); }

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    set_colour(red, green, blue, alpha);
}

void glColor3ub(GLubyte red, GLubyte green, GLubyte blue)
{
    set_colour(red / 255.0f, green / 255.0f, blue / 255.0f, 1);
}

void glLineWidth(GLfloat width)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (!(width > 0)) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    gl->line_width = width;
}

void glBegin(GLenum mode)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (mode > GL_POLYGON) {
        record_error(*gl, GL_INVALID_ENUM);
        return;
    }
    if (mode == GL_POINTS) {
        record_error(*gl, GL_INVALID_ENUM); // points are not in the subset
        return;
    }
    gl->inside_begin = true;
    gl->primitive = mode;
    gl->vertices.clear();
}

void glEnd(void)
{
    GlSubsetContext *gl = current_gl();
    if (gl == nullptr)
        return;
    if (!gl->inside_begin) {
        record_error(*gl, GL_INVALID_OPERATION);
        return;
    }
    gl->inside_begin = false;
    // The line width is part of the frame only where lines are drawn.
    const bool lines = gl->primitive == GL_LINES || gl->primitive == GL_LINE_LOOP ||
                       gl->primitive == GL_LINE_STRIP;
    if (!gl->vertices.empty())
        gl->frame.primitive(gl->primitive, lines ? gl->line_width : 0, gl->vertices.data(),
                            gl->vertices.size());
    gl->vertices.clear();
}

void glVertex2i(GLint x, GLint y) { add_vertex(static_cast<float>(x), static_cast<float>(y), 0); }

void glVertex2f(GLfloat x, GLfloat y) { add_vertex(x, y, 0); }

void glVertex2d(GLdouble x, GLdouble y)
{
    add_vertex(static_cast<float>(x), static_cast<float>(y), 0);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { add_vertex(x, y, z); }

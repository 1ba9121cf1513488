// glBegin/glEnd immediate mode: the current colour, vertices, and the
// primitives they make, recorded into the frame (their triangles are made
// when it is drawn, primitive_tessellation.h).
#include "gl_context.h"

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

} // namespace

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

// The fixed-function state of one GL subset context, kept on the CPU, and
// the helpers the subset's entry points share. The state records what is
// drawn into its frame (frame_record.h), below it.
#pragma once

#include "frame_record.h"
#include "primitive_tessellation.h"
#include "viewport_transform.h"

#include <GL/gl.h>

#include <vector>

// A 4 x 4 matrix in OpenGL's column-major order.
struct Matrix {
    float m[16];
    static Matrix identity();
    Matrix operator*(const Matrix &right) const;
};

struct MatrixStack {
    static constexpr int depth_limit = 32;
    Matrix entries[depth_limit];
    int depth = 1; // entries[depth - 1] is the current matrix
    Matrix &top() { return entries[depth - 1]; }
};

struct GlSubsetContext {
    MatrixStack modelview;
    MatrixStack projection;
    MatrixStack texture;
    GLenum matrix_mode = GL_MODELVIEW;

    float colour[4] = {1, 1, 1, 1};
    float clear_colour[4] = {0, 0, 0, 0};
    float line_width = 1;
    int viewport[4] = {0, 0, 0, 0};
    bool viewport_set = false;

    Vec4 raster_position = {0, 0, 0, 1}; // window coordinates
    float raster_colour[4] = {1, 1, 1, 1};
    bool raster_valid = true;

    int pack_alignment = 4;
    int unpack_alignment = 4;

    GLenum error = GL_NO_ERROR;

    bool inside_begin = false;
    GLenum primitive = GL_POINTS;
    std::vector<ImmediateVertex> vertices;

    FrameRecord frame{viewport};

    GlSubsetContext();
};

// The current context, or nullptr: calls without one do nothing, as in GL.
GlSubsetContext *current_gl();

// Records an error unless one is already waiting, as glGetError keeps the first.
void record_error(GlSubsetContext &gl, GLenum error);

// The current context when a call may be made now; otherwise nullptr, with
// GL_INVALID_OPERATION recorded for a call between glBegin and glEnd.
GlSubsetContext *gl_outside_begin();

// glBitmap's work in a context outside glBegin, its rows `alignment`
// bytes aligned: bits recorded at the raster position, which moves on.
// glutBitmapCharacter draws its glyphs, whose rows are byte aligned,
// through it without setting the unpack alignment around each one.
void bitmap_at_raster(GlSubsetContext &gl, GLsizei width, GLsizei height, GLfloat xorig,
                      GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte *bitmap,
                      int alignment);

// Object coordinates to clip coordinates through the modelview and
// projection matrices, in float as a fixed-function pipeline does.
Vec4 clip_of(const GlSubsetContext &gl, float x, float y, float z);

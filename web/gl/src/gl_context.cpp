// Contexts, errors, matrices, the viewport and the state queries of the
// GL subset.
#include "gl_context.h"

#include "gl_subset.h"
#include "webgl_draw.h"

#include <cstring>

namespace
{

GlSubsetContext *current = nullptr;

MatrixStack &current_stack(GlSubsetContext &gl)
{
    switch (gl.matrix_mode) {
    case GL_PROJECTION:
        return gl.projection;
    case GL_TEXTURE:
        return gl.texture;
    default:
        return gl.modelview;
    }
}

void multiply_current(GlSubsetContext &gl, const Matrix &m)
{
    Matrix &top = current_stack(gl).top();
    top = top * m;
}

// The capabilities OpenGL 1.1 has that the subset knows by name; none of
// them can be enabled.
bool is_known_capability(GLenum cap)
{
    switch (cap) {
    case GL_LINE_SMOOTH:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_BLEND:
    case GL_SCISSOR_TEST:
    case GL_TEXTURE_2D:
        return true;
    default:
        return false;
    }
}

} // namespace

Matrix Matrix::identity()
{
    Matrix i{};
    i.m[0] = i.m[5] = i.m[10] = i.m[15] = 1;
    return i;
}

Matrix Matrix::operator*(const Matrix &right) const
{
    Matrix product{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * right.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    return product;
}

GlSubsetContext::GlSubsetContext()
{
    modelview.entries[0] = projection.entries[0] = texture.entries[0] = Matrix::identity();
}

GlSubsetContext *current_gl() { return current; }

void record_error(GlSubsetContext &gl, GLenum error)
{
    if (gl.error == GL_NO_ERROR)
        gl.error = error;
}

GlSubsetContext *gl_outside_begin()
{
    if (current != nullptr && current->inside_begin) {
        record_error(*current, GL_INVALID_OPERATION);
        return nullptr;
    }
    return current;
}

Vec4 clip_of(const GlSubsetContext &gl, float x, float y, float z)
{
    const float in[4] = {x, y, z, 1};
    const Matrix &mv = gl.modelview.entries[gl.modelview.depth - 1];
    const Matrix &p = gl.projection.entries[gl.projection.depth - 1];
    float eye[4], clip[4];
    for (int row = 0; row < 4; ++row)
        eye[row] = mv.m[row] * in[0] + mv.m[4 + row] * in[1] + mv.m[8 + row] * in[2] +
                   mv.m[12 + row] * in[3];
    for (int row = 0; row < 4; ++row)
        clip[row] = p.m[row] * eye[0] + p.m[4 + row] * eye[1] + p.m[8 + row] * eye[2] +
                    p.m[12 + row] * eye[3];
    return {clip[0], clip[1], clip[2], clip[3]};
}

// ---- Contexts, for WGL ----------------------------------------------------

GlSubsetContext *gl_subset_create_context() { return new GlSubsetContext; }

void gl_subset_destroy_context(GlSubsetContext *context)
{
    if (context == nullptr)
        return;
    context->frame.release();
    if (current == context)
        current = nullptr;
    delete context;
}

bool gl_subset_frame_changed() { return current == nullptr || current->frame.changed(); }

void gl_subset_make_current(GlSubsetContext *context, int drawable_width, int drawable_height)
{
    // A context's frame stays recorded while another is current: each
    // draws into its own WebGL context, at its own buffer swap.
    current = context;
    if (context != nullptr && !context->viewport_set) {
        context->viewport_set = true;
        glViewport(0, 0, drawable_width, drawable_height);
        // The first time the context is current, its program starts
        // linking while the first frame is recorded.
        context->frame.prepare();
    }
}

void gl_subset_flush()
{
    if (current != nullptr)
        current->frame.end_frame(current->viewport);
}

// ---- Errors, clearing, finishing ------------------------------------------

GLenum glGetError(void)
{
    GlSubsetContext *gl = current;
    if (gl == nullptr)
        return GL_NO_ERROR;
    if (gl->inside_begin) {
        // Not allowed between glBegin and glEnd; says so by returning 0.
        record_error(*gl, GL_INVALID_OPERATION);
        return GL_NO_ERROR;
    }
    const GLenum error = gl->error;
    gl->error = GL_NO_ERROR;
    return error;
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    auto clamp = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
    const float c[4] = {clamp(red), clamp(green), clamp(blue), clamp(alpha)};
    std::memcpy(gl->clear_colour, c, sizeof c);
}

void glClear(GLbitfield mask)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if ((mask & ~GLbitfield{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT}) !=
        0) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    gl->frame.clear(mask, gl->clear_colour);
}

// The frame is drawn at the buffer swap, or before its pixels are read:
// glFlush has nothing to hurry, and glFinish has WebGL draw the frame so
// far and finish it.
void glFlush(void) { gl_outside_begin(); }

void glFinish(void)
{
    if (GlSubsetContext *gl = gl_outside_begin()) {
        gl->frame.draw_so_far();
        webgl_finish();
    }
}

// ---- Matrices and the viewport --------------------------------------------

void glMatrixMode(GLenum mode)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        record_error(*gl, GL_INVALID_ENUM);
        return;
    }
    gl->matrix_mode = mode;
}

void glLoadIdentity(void)
{
    if (GlSubsetContext *gl = gl_outside_begin())
        current_stack(*gl).top() = Matrix::identity();
}

void glLoadMatrixf(const GLfloat *m)
{
    if (GlSubsetContext *gl = gl_outside_begin())
        std::memcpy(current_stack(*gl).top().m, m, sizeof(Matrix::m));
}

void glMultMatrixf(const GLfloat *m)
{
    if (GlSubsetContext *gl = gl_outside_begin()) {
        Matrix right;
        std::memcpy(right.m, m, sizeof right.m);
        multiply_current(*gl, right);
    }
}

void glMultMatrixd(const GLdouble *m)
{
    if (GlSubsetContext *gl = gl_outside_begin()) {
        Matrix right;
        for (int i = 0; i < 16; ++i)
            right.m[i] = static_cast<float>(m[i]);
        multiply_current(*gl, right);
    }
}

void glPushMatrix(void)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    MatrixStack &stack = current_stack(*gl);
    if (stack.depth == MatrixStack::depth_limit) {
        record_error(*gl, GL_STACK_OVERFLOW);
        return;
    }
    stack.entries[stack.depth] = stack.top();
    ++stack.depth;
}

void glPopMatrix(void)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    MatrixStack &stack = current_stack(*gl);
    if (stack.depth == 1) {
        record_error(*gl, GL_STACK_UNDERFLOW);
        return;
    }
    --stack.depth;
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val,
             GLdouble far_val)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (left == right || bottom == top || near_val == far_val) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    // In float, as fixed-function pipelines build it.
    const float l = static_cast<float>(left), r = static_cast<float>(right);
    const float b = static_cast<float>(bottom), t = static_cast<float>(top);
    const float n = static_cast<float>(near_val), f = static_cast<float>(far_val);
    Matrix ortho = Matrix::identity();
    ortho.m[0] = 2.0f / (r - l);
    ortho.m[5] = 2.0f / (t - b);
    ortho.m[10] = -2.0f / (f - n);
    ortho.m[12] = -(r + l) / (r - l);
    ortho.m[13] = -(t + b) / (t - b);
    ortho.m[14] = -(f + n) / (f - n);
    multiply_current(*gl, ortho);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (GlSubsetContext *gl = gl_outside_begin()) {
        Matrix t = Matrix::identity();
        t.m[12] = x, t.m[13] = y, t.m[14] = z;
        multiply_current(*gl, t);
    }
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    if (GlSubsetContext *gl = gl_outside_begin()) {
        Matrix s = Matrix::identity();
        s.m[0] = x, s.m[5] = y, s.m[10] = z;
        multiply_current(*gl, s);
    }
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (width < 0 || height < 0) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    gl->viewport[0] = x, gl->viewport[1] = y, gl->viewport[2] = width, gl->viewport[3] = height;
    gl->frame.viewport(gl->viewport);
}

// ---- Capabilities and queries ---------------------------------------------

void glEnable(GLenum cap)
{
    if (GlSubsetContext *gl = gl_outside_begin())
        record_error(*gl, GL_INVALID_ENUM); // nothing can be enabled here
    (void)cap;
}

void glDisable(GLenum cap)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl != nullptr && !is_known_capability(cap))
        record_error(*gl, GL_INVALID_ENUM);
}

GLboolean glIsEnabled(GLenum cap)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl != nullptr && !is_known_capability(cap))
        record_error(*gl, GL_INVALID_ENUM);
    return GL_FALSE;
}

void glGetFloatv(GLenum pname, GLfloat *params)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
        std::memcpy(params, gl->modelview.top().m, sizeof(Matrix::m));
        break;
    case GL_PROJECTION_MATRIX:
        std::memcpy(params, gl->projection.top().m, sizeof(Matrix::m));
        break;
    case GL_CURRENT_COLOR:
        std::memcpy(params, gl->colour, sizeof gl->colour);
        break;
    case GL_COLOR_CLEAR_VALUE:
        std::memcpy(params, gl->clear_colour, sizeof gl->clear_colour);
        break;
    case GL_LINE_WIDTH:
        params[0] = gl->line_width;
        break;
    case GL_CURRENT_RASTER_POSITION:
        params[0] = gl->raster_position.x, params[1] = gl->raster_position.y;
        params[2] = gl->raster_position.z, params[3] = gl->raster_position.w;
        break;
    case GL_VIEWPORT:
        for (int i = 0; i < 4; ++i)
            params[i] = static_cast<float>(gl->viewport[i]);
        break;
    default:
        record_error(*gl, GL_INVALID_ENUM);
    }
}

void glGetIntegerv(GLenum pname, GLint *params)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    switch (pname) {
    case GL_MATRIX_MODE:
        params[0] = static_cast<GLint>(gl->matrix_mode);
        break;
    case GL_VIEWPORT:
        std::memcpy(params, gl->viewport, sizeof gl->viewport);
        break;
    case GL_CURRENT_RASTER_POSITION_VALID:
        params[0] = gl->raster_valid ? GL_TRUE : GL_FALSE;
        break;
    case GL_PACK_ALIGNMENT:
        params[0] = gl->pack_alignment;
        break;
    case GL_UNPACK_ALIGNMENT:
        params[0] = gl->unpack_alignment;
        break;
    default:
        record_error(*gl, GL_INVALID_ENUM);
    }
}

const GLubyte *glGetString(GLenum name)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return nullptr;
    const char *text = nullptr;
    switch (name) {
    case GL_VENDOR:
        text = "Brimblewick";
        break;
    case GL_RENDERER:
        text = "OpenGL 1.1 subset over WebGL 1";
        break;
    case GL_VERSION:
        text = "1.1";
        break;
    case GL_EXTENSIONS:
        text = "";
        break;
    default:
        record_error(*gl, GL_INVALID_ENUM);
    }
    return reinterpret_cast<const GLubyte *>(text);
}

// ---- Pixels ----------------------------------------------------------------

void glPixelStorei(GLenum pname, GLint param)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (pname != GL_PACK_ALIGNMENT && pname != GL_UNPACK_ALIGNMENT) {
        record_error(*gl, GL_INVALID_ENUM);
        return;
    }
    if (param != 1 && param != 2 && param != 4 && param != 8) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    (pname == GL_PACK_ALIGNMENT ? gl->pack_alignment : gl->unpack_alignment) = param;
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid *pixels)
{
    GlSubsetContext *gl = gl_outside_begin();
    if (gl == nullptr)
        return;
    if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) {
        record_error(*gl, GL_INVALID_ENUM); // only what WebGL 1 always reads
        return;
    }
    if (width < 0 || height < 0) {
        record_error(*gl, GL_INVALID_VALUE);
        return;
    }
    gl->frame.draw_so_far();
    webgl_read_pixels(x, y, width, height, gl->pack_alignment, pixels);
}

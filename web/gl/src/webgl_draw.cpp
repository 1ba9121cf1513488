#include "webgl_draw.h"

#include <GLES2/gl2.h>

#include <cstddef>

// Emscripten's WebGL bindings under their second names: the subset defines
// the OpenGL names itself.
extern "C" {
void emscripten_glClearColor(GLclampf, GLclampf, GLclampf, GLclampf);
void emscripten_glClear(GLbitfield);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
void emscripten_glFinish(void);
void emscripten_glPixelStorei(GLenum, GLint);
void emscripten_glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
GLuint emscripten_glCreateShader(GLenum);
void emscripten_glShaderSource(GLuint, GLsizei, const GLchar *const *, const GLint *);
void emscripten_glCompileShader(GLuint);
GLuint emscripten_glCreateProgram(void);
void emscripten_glAttachShader(GLuint, GLuint);
void emscripten_glLinkProgram(GLuint);
void emscripten_glGetProgramiv(GLuint, GLenum, GLint *);
void emscripten_glDeleteShader(GLuint);
void emscripten_glDeleteProgram(GLuint);
void emscripten_glUseProgram(GLuint);
GLint emscripten_glGetAttribLocation(GLuint, const GLchar *);
void emscripten_glGenBuffers(GLsizei, GLuint *);
void emscripten_glDeleteBuffers(GLsizei, const GLuint *);
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glBufferData(GLenum, GLsizeiptr, const void *, GLenum);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void *);
void emscripten_glDrawArrays(GLenum, GLint, GLsizei);
}

namespace
{

const char *const kVertexShader = "attribute vec2 position;\n"
                                  "attribute vec4 colour;\n"
                                  "varying vec4 v_colour;\n"
                                  "void main() {\n"
                                  "    gl_Position = vec4(position, 0.0, 1.0);\n"
                                  "    v_colour = colour;\n"
                                  "}\n";

const char *const kFragmentShader = "precision highp float;\n"
                                    "varying vec4 v_colour;\n"
                                    "void main() { gl_FragColor = v_colour; }\n";

GLuint compiled(GLenum type, const char *source)
{
    GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

} // namespace

void WebGlBatch::triangle(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c)
{
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

bool WebGlBatch::ready()
{
    if (program_ != 0)
        return true;
    GLuint vertex = compiled(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compiled(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glLinkProgram(program);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        emscripten_glDeleteProgram(program);
        return false;
    }
    program_ = program;
    position_ = emscripten_glGetAttribLocation(program, "position");
    colour_ = emscripten_glGetAttribLocation(program, "colour");
    emscripten_glGenBuffers(1, &buffer_);
    return true;
}

void WebGlBatch::flush()
{
    if (vertices_.empty())
        return;
    if (ready()) {
        emscripten_glUseProgram(program_);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        emscripten_glBufferData(GL_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(vertices_.size() * sizeof(ClipVertex)),
                                vertices_.data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(ClipVertex);
        emscripten_glEnableVertexAttribArray(static_cast<GLuint>(position_));
        emscripten_glVertexAttribPointer(static_cast<GLuint>(position_), 2, GL_FLOAT, GL_FALSE,
                                         stride,
                                         reinterpret_cast<const void *>(offsetof(ClipVertex, x)));
        emscripten_glEnableVertexAttribArray(static_cast<GLuint>(colour_));
        emscripten_glVertexAttribPointer(static_cast<GLuint>(colour_), 4, GL_FLOAT, GL_FALSE,
                                         stride,
                                         reinterpret_cast<const void *>(offsetof(ClipVertex, r)));
        emscripten_glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    }
    vertices_.clear();
}

void WebGlBatch::release()
{
    if (program_ != 0) {
        emscripten_glDeleteBuffers(1, &buffer_);
        emscripten_glDeleteProgram(program_);
    }
    program_ = buffer_ = 0;
    vertices_.clear();
}

void webgl_clear_colour(float r, float g, float b, float a) { emscripten_glClearColor(r, g, b, a); }

void webgl_clear(unsigned int mask) { emscripten_glClear(mask); }

void webgl_viewport(int x, int y, int width, int height)
{
    emscripten_glViewport(x, y, width, height);
}

void webgl_finish() { emscripten_glFinish(); }

void webgl_read_pixels(int x, int y, int width, int height, int pack_alignment, void *pixels)
{
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

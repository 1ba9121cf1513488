#include "webgl_draw.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstring>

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
void emscripten_glBindAttribLocation(GLuint, GLuint, const GLchar *);
void emscripten_glDeleteShader(GLuint);
void emscripten_glDeleteProgram(GLuint);
void emscripten_glUseProgram(GLuint);
void emscripten_glGenBuffers(GLsizei, GLuint *);
void emscripten_glDeleteBuffers(GLsizei, const GLuint *);
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glBufferData(GLenum, GLsizeiptr, const void *, GLenum);
void emscripten_glBufferSubData(GLenum, GLintptr, GLsizeiptr, const void *);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void *);
void emscripten_glDrawElements(GLenum, GLsizei, GLenum, const void *);
}

namespace
{

const GLuint kPosition = 0, kColour = 1;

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
    // The quad's second triangle (a, c, c) has no area and covers nothing.
    quad(a, b, c, c);
}

void WebGlBatch::quad(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c,
                      const ClipVertex &d)
{
    if (count_ + 4 > vertices_.size())
        vertices_.resize(count_ * 2 + 1024);
    ClipVertex *v = vertices_.data() + count_;
    count_ += 4;
    v[0] = a, v[1] = b, v[2] = c, v[3] = d;
}

// The program, its buffers and the attributes' layout, set once for the
// context: nothing else in it changes them. The attributes' locations are
// bound before linking, and the program is only put to use at the first
// draw, so that the browser links it while the frame is recorded instead
// of the first draw waiting for the link; should the link fail, the draws
// fail and the picture stays empty, which is all a check could do about it.
bool WebGlBatch::prepare()
{
    if (program_ != 0)
        return true;
    // A lost context makes no objects (and those it makes would be lost).
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()))
        return false;
    GLuint vertex = compiled(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compiled(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertex);
    emscripten_glAttachShader(program, fragment);
    emscripten_glBindAttribLocation(program, kPosition, "position");
    emscripten_glBindAttribLocation(program, kColour, "colour");
    emscripten_glLinkProgram(program);
    emscripten_glDeleteShader(vertex);
    emscripten_glDeleteShader(fragment);
    program_ = program;
    GLuint buffers[2];
    emscripten_glGenBuffers(2, buffers);
    buffer_ = buffers[0], indices_ = buffers[1];
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    emscripten_glEnableVertexAttribArray(kPosition);
    emscripten_glEnableVertexAttribArray(kColour);
    point_attributes(0);
    indexed_quads_ = buffer_bytes_ = 0;
    uploaded_.clear();
    return true;
}

bool WebGlBatch::ready()
{
    if (!prepare())
        return false;
    if (!in_use_) {
        emscripten_glUseProgram(program_);
        in_use_ = true;
    }
    return true;
}

// The attributes read the vertex buffer from its `first` vertex on.
void WebGlBatch::point_attributes(size_t first)
{
    const GLsizei stride = sizeof(ClipVertex);
    const size_t at = first * sizeof(ClipVertex);
    emscripten_glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void *>(at + offsetof(ClipVertex, x)));
    emscripten_glVertexAttribPointer(
        kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const void *>(at + offsetof(ClipVertex, rgba)));
}

// Each quad of four vertices is the triangles (0, 1, 2) and (0, 2, 3), by
// 16-bit indices, which reach 65536 vertices: a longer batch is drawn in
// parts of that many, each with the attributes moved on.
void WebGlBatch::flush()
{
    if (count_ == 0)
        return;
    if (ready()) {
        constexpr size_t kMostQuads = 65536 / 4;
        const size_t quads = count_ / 4;
        if (quads > indexed_quads_) {
            const size_t n = quads < kMostQuads ? quads * 2 : kMostQuads;
            std::vector<unsigned short> indices(n * 6);
            for (size_t q = 0; q < n; ++q) {
                const unsigned short v = static_cast<unsigned short>(q * 4);
                const unsigned short quad[6] = {
                    v, static_cast<unsigned short>(v + 1), static_cast<unsigned short>(v + 2),
                    v, static_cast<unsigned short>(v + 2), static_cast<unsigned short>(v + 3)};
                std::memcpy(&indices[q * 6], quad, sizeof quad);
            }
            emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                                    static_cast<GLsizeiptr>(indices.size() * sizeof indices[0]),
                                    indices.data(), GL_STATIC_DRAW);
            indexed_quads_ = n;
        }
        // The vertex buffer keeps its store, grown to twice what a batch
        // needed, and each batch goes into its start: only the vertices
        // that differ from what the store holds there are uploaded.
        const size_t bytes = count_ * sizeof(ClipVertex);
        if (bytes > buffer_bytes_) {
            buffer_bytes_ = bytes * 2;
            emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer_bytes_),
                                    nullptr, GL_DYNAMIC_DRAW);
            uploaded_.clear();
        }
        upload_changed();
        for (size_t first = 0; first < quads; first += kMostQuads) {
            if (first > 0)
                point_attributes(first * 4);
            const size_t part = quads - first < kMostQuads ? quads - first : kMostQuads;
            emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part * 6),
                                      GL_UNSIGNED_SHORT, nullptr);
        }
        if (quads > kMostQuads)
            point_attributes(0);
    }
    count_ = 0;
}

// The vertices from the first that differs from the store's copy
// (uploaded_) to the last that does; those past the copy's end all differ.
void WebGlBatch::upload_changed()
{
    const auto same = [this](size_t i) {
        return std::memcmp(&vertices_[i], &uploaded_[i], sizeof(ClipVertex)) == 0;
    };
    const size_t known = uploaded_.size() < count_ ? uploaded_.size() : count_;
    size_t first = 0;
    while (first < known && same(first))
        ++first;
    size_t end = count_;
    if (end == known)
        while (end > first && same(end - 1))
            --end;
    if (first == end)
        return;
    emscripten_glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(ClipVertex)),
                               static_cast<GLsizeiptr>((end - first) * sizeof(ClipVertex)),
                               vertices_.data() + first);
    if (uploaded_.size() < end)
        uploaded_.resize(end);
    std::memcpy(uploaded_.data() + first, vertices_.data() + first,
                (end - first) * sizeof(ClipVertex));
}

void WebGlBatch::clear(unsigned int mask, const float colour[4])
{
    flush();
    if (std::memcmp(colour, clear_colour_, sizeof clear_colour_) != 0) {
        std::memcpy(clear_colour_, colour, sizeof clear_colour_);
        emscripten_glClearColor(colour[0], colour[1], colour[2], colour[3]);
    }
    emscripten_glClear(mask);
}

void WebGlBatch::viewport(const int viewport[4])
{
    if (std::memcmp(viewport, viewport_, sizeof viewport_) == 0)
        return;
    flush();
    std::memcpy(viewport_, viewport, sizeof viewport_);
    emscripten_glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void WebGlBatch::release()
{
    if (program_ != 0) {
        const GLuint buffers[2] = {buffer_, indices_};
        emscripten_glDeleteBuffers(2, buffers);
        emscripten_glDeleteProgram(program_);
    }
    forget();
}

void WebGlBatch::forget()
{
    program_ = buffer_ = indices_ = 0;
    in_use_ = false;
    indexed_quads_ = buffer_bytes_ = 0;
    uploaded_.clear();
    count_ = 0;
    for (int i = 0; i < 4; ++i)
        viewport_[i] = -1, clear_colour_[i] = -1;
}

void pack_colour(const float colour[4], unsigned char rgba[4])
{
    for (int i = 0; i < 4; ++i) {
        const float c = colour[i] < 0 ? 0.0f : colour[i] > 1 ? 1.0f : colour[i];
        rgba[i] = static_cast<unsigned char>(c * 255 + 0.5f);
    }
}

void webgl_finish() { emscripten_glFinish(); }

void webgl_read_pixels(int x, int y, int width, int height, int pack_alignment, void *pixels)
{
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

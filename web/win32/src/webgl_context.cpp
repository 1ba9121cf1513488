// wglCreateContext, wglMakeCurrent, wglDeleteContext and the current-context
// queries in the browser: each rendering context is a WebGL 1 context on
// the window's canvas, with a GL subset context holding its fixed-function
// state.
#include "context_table.h"
#include "dom_library.h"
#include "gl_subset.h"
#include "last_error.h"
#include "wgl_context.h"

#include <emscripten/html5.h>

#include <cstdio>

namespace
{

struct RenderingContext {
    bool in_use;
    unsigned short generation;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl;
    GlSubsetContext *gl;
    int pixel_format;
};

ContextTable<RenderingContext> contexts;

HGLRC current_context = nullptr;
HDC current_dc = nullptr;

void unbind()
{
    gl_subset_make_current(nullptr, 0, 0);
    emscripten_webgl_make_context_current(0);
    current_context = nullptr;
    current_dc = nullptr;
}

// A WebGL 1 context on the window's canvas, or 0 when the browser has none.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE create_webgl_context(const Win32Window &w)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE; // the pixel format has no alpha to show
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // Aliased, as the fixed-function pipeline draws unless asked otherwise.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE; // SwapBuffers exchanges the buffers
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;
    char canvas[40];
    std::snprintf(canvas, sizeof canvas, "#win32-canvas-%d", dom_slot_of(w));
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(canvas, &attributes);
    return handle > 0 ? handle : 0;
}

} // namespace

HGLRC WINAPI wglCreateContext(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (w->pixel_format == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    RenderingContext *slot = contexts.free_slot(); // sets the error when all are taken
    if (slot == nullptr)
        return nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = create_webgl_context(*w);
    if (webgl == 0) {
        set_last_error_reason(ERROR_INVALID_PIXEL_FORMAT,
                              "this browser offers no WebGL, or has it turned off");
        return nullptr;
    }
    *slot = RenderingContext{true, contexts.next_generation(*slot), webgl,
                             gl_subset_create_context(), w->pixel_format};
    return contexts.handle_of(slot);
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (hglrc == nullptr) {
        if (current_context != nullptr)
            unbind();
        return TRUE;
    }
    RenderingContext *c = contexts.from_handle(hglrc);
    Win32Window *w = window_from_device_context(hdc);
    if (c == nullptr || w == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (w->pixel_format != c->pixel_format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (emscripten_webgl_make_context_current(c->webgl) != EMSCRIPTEN_RESULT_SUCCESS) {
        set_last_error_reason(ERROR_INVALID_HANDLE, "the WebGL context cannot be made current");
        return FALSE;
    }
    gl_subset_make_current(c->gl, w->client_width, w->client_height);
    current_context = hglrc;
    current_dc = hdc;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    RenderingContext *c = contexts.from_handle(hglrc);
    if (c == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The subset's WebGL objects go with their context, which must be
    // current to free them.
    const HGLRC previous = current_context;
    const HDC previous_dc = current_dc;
    emscripten_webgl_make_context_current(c->webgl);
    gl_subset_make_current(c->gl, 0, 0);
    gl_subset_destroy_context(c->gl);
    emscripten_webgl_destroy_context(c->webgl);
    c->in_use = false;
    c->gl = nullptr;
    c->webgl = 0;
    if (previous == hglrc || previous == nullptr) {
        unbind();
    } else {
        RenderingContext *p = contexts.from_handle(previous);
        emscripten_webgl_make_context_current(p->webgl);
        gl_subset_make_current(p->gl, 0, 0);
        current_context = previous;
        current_dc = previous_dc;
    }
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) { return current_context; }

HDC WINAPI wglGetCurrentDC(void) { return current_dc; }

void release_current_context_of(Win32Window &window)
{
    if (current_dc != nullptr && window_from_device_context(current_dc) == &window)
        unbind();
}

// Rendering contexts in the browser: each is a WebGL 1 context on the
// window's canvas, with a GL subset context holding its fixed-function
// state.
#include "gl_subset.h"
#include "last_error.h"
#include "window_system.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <new>

struct SystemContext {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl;
    GlSubsetContext *gl;
};

namespace
{

// One of the context's attributes as the page and the layer share them
// (CONTEXT_ATTRIBUTES of web/shell/page_contract.js, which a page that
// opens its first window's context early asks for too).
// clang-format off
EM_JS(EM_BOOL, shared_context_attribute, (const char *name), {
    return PageContract.CONTEXT_ATTRIBUTES[UTF8ToString(name)] ? 1 : 0;
});
// clang-format on

// A WebGL 1 context on the window's canvas, or 0 when the browser has none.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE create_webgl_context(const Win32Window &w)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = shared_context_attribute("alpha");
    attributes.depth = shared_context_attribute("depth");
    attributes.stencil = shared_context_attribute("stencil");
    attributes.antialias = shared_context_attribute("antialias");
    attributes.premultipliedAlpha = shared_context_attribute("premultipliedAlpha");
    attributes.preserveDrawingBuffer = shared_context_attribute("preserveDrawingBuffer");
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;
    char canvas[40];
    std::snprintf(canvas, sizeof canvas, "#win32-canvas-%d", window_index(w));
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(canvas, &attributes);
    return handle > 0 ? handle : 0;
}

// Makes a context current (or none), drawing into a window of that client size.
void bind(SystemContext *c, int width, int height)
{
    emscripten_webgl_make_context_current(c != nullptr ? c->webgl : 0);
    gl_subset_make_current(c != nullptr ? c->gl : nullptr, width, height);
}

} // namespace

SystemContext *create_system_context(Win32Window &w)
{
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = create_webgl_context(w);
    if (webgl == 0) {
        set_last_error_reason(ERROR_INVALID_PIXEL_FORMAT,
                              "this browser offers no WebGL, or has it turned off");
        return nullptr;
    }
    SystemContext *c = new (std::nothrow) SystemContext{webgl, gl_subset_create_context()};
    if (c == nullptr) {
        emscripten_webgl_destroy_context(webgl);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return c;
}

bool make_system_context_current(SystemContext *c, Win32Window *w)
{
    if (c == nullptr) {
        bind(nullptr, 0, 0);
        return true;
    }
    if (emscripten_webgl_make_context_current(c->webgl) != EMSCRIPTEN_RESULT_SUCCESS) {
        set_last_error_reason(ERROR_INVALID_HANDLE, "the WebGL context cannot be made current");
        return false;
    }
    gl_subset_make_current(c->gl, w->client_width, w->client_height);
    return true;
}

void destroy_system_context(SystemContext *c, SystemContext *current, Win32Window *current_window)
{
    // The subset's WebGL objects go with their context, which must be
    // current to free them; then what was current is again.
    bind(c, 0, 0);
    gl_subset_destroy_context(c->gl);
    emscripten_webgl_destroy_context(c->webgl);
    delete c;
    bind(current, current_window != nullptr ? current_window->client_width : 0,
         current_window != nullptr ? current_window->client_height : 0);
}

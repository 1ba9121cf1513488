// wglCreateContext, wglMakeCurrent, wglDeleteContext and the current-context
// queries, over GLX contexts.
#include "wgl_context.h"

#include "context_table.h"
#include "last_error.h"
#include "pixel_format.h"
#include "x11_display.h"

#include <GL/glx.h>

namespace
{

struct RenderingContext {
    bool in_use;
    unsigned short generation;
    GLXContext context;
    int pixel_format;
};

ContextTable<RenderingContext> contexts;

// The calling thread's current context and the device context it draws to.
thread_local HGLRC current_context = nullptr;
thread_local HDC current_dc = nullptr;

void unbind(Display *display)
{
    glXMakeCurrent(display, None, nullptr);
    current_context = nullptr;
    current_dc = nullptr;
}

} // namespace

HGLRC WINAPI wglCreateContext(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    X11Display *x = x11_display_if_open();
    if (w == nullptr || x == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    GLXFBConfig config = fbconfig_of_pixel_format(*x, w->pixel_format);
    if (config == nullptr) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    RenderingContext *slot = contexts.free_slot(); // sets the error when all are taken
    if (slot == nullptr)
        return nullptr;
    x11_trap_errors(x->display);
    GLXContext context = glXCreateNewContext(x->display, config, GLX_RGBA_TYPE, nullptr, True);
    const bool answered = x11_untrap_errors(x->display, "creating the GLX context");
    if (!answered || context == nullptr) {
        if (context != nullptr)
            glXDestroyContext(x->display, context);
        set_last_error_reason(ERROR_INVALID_PIXEL_FORMAT, "%s",
                              answered ? "the X server gave no GLX context" : x11_trapped_error());
        return nullptr;
    }
    *slot = RenderingContext{true, contexts.next_generation(*slot), context, w->pixel_format};
    return contexts.handle_of(slot);
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    X11Display *x = x11_display_if_open();
    if (hglrc == nullptr) {
        if (x != nullptr && current_context != nullptr)
            unbind(x->display);
        return TRUE;
    }
    RenderingContext *c = contexts.from_handle(hglrc);
    Win32Window *w = window_from_device_context(hdc);
    if (c == nullptr || w == nullptr || x == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (w->pixel_format != c->pixel_format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    x11_trap_errors(x->display);
    Bool made = glXMakeCurrent(x->display, w->gl_window, c->context);
    const bool answered = x11_untrap_errors(x->display, "making the GLX context current");
    if (!answered || !made) {
        set_last_error_reason(ERROR_INVALID_HANDLE, "%s",
                              answered ? "the GLX context cannot be made current"
                                       : x11_trapped_error());
        return FALSE;
    }
    current_context = hglrc;
    current_dc = hdc;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    RenderingContext *c = contexts.from_handle(hglrc);
    X11Display *x = x11_display_if_open();
    if (c == nullptr || x == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A context current on this thread stops being current first.
    if (current_context == hglrc)
        unbind(x->display);
    glXDestroyContext(x->display, c->context);
    c->in_use = false;
    c->context = nullptr;
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) { return current_context; }

HDC WINAPI wglGetCurrentDC(void) { return current_dc; }

void release_current_context_of(Win32Window &window)
{
    X11Display *x = x11_display_if_open();
    if (x != nullptr && current_dc != nullptr && window_from_device_context(current_dc) == &window)
        unbind(x->display);
}

// Rendering contexts over GLX: one GLX context each, made for the
// configuration of the window's pixel format.
#include "glx_pixel_format.h"
#include "last_error.h"
#include "window_system.h"
#include "x11_display.h"
#include "x11_window.h"

#include <GL/glx.h>

#include <new>

struct SystemContext {
    GLXContext context;
};

SystemContext *create_system_context(Win32Window &w)
{
    X11Display *x = x11_display_if_open();
    GLXFBConfig config = x != nullptr ? fbconfig_of_pixel_format(*x, w.pixel_format) : nullptr;
    if (config == nullptr) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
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
    SystemContext *c = new (std::nothrow) SystemContext{context};
    if (c == nullptr) {
        glXDestroyContext(x->display, context);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return c;
}

bool make_system_context_current(SystemContext *c, Win32Window *w)
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return c == nullptr;
    }
    if (c == nullptr) {
        glXMakeCurrent(x->display, None, nullptr);
        return true;
    }
    x11_trap_errors(x->display);
    const Bool made = glXMakeCurrent(x->display, w->system->gl_window, c->context);
    const bool answered = x11_untrap_errors(x->display, "making the GLX context current");
    if (!answered || !made) {
        set_last_error_reason(ERROR_INVALID_HANDLE, "%s",
                              answered ? "the GLX context cannot be made current"
                                       : x11_trapped_error());
        return false;
    }
    return true;
}

// GLX frees a context that is not current without touching the current one.
void destroy_system_context(SystemContext *c, SystemContext *, Win32Window *)
{
    X11Display *x = x11_display_if_open();
    if (x != nullptr)
        glXDestroyContext(x->display, c->context);
    delete c;
}

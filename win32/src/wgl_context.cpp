// wglCreateContext, wglMakeCurrent, wglDeleteContext and the current-context
// queries, over GLX contexts.
#include "wgl_context.h"

#include "last_error.h"
#include "pixel_format.h"
#include "x11_display.h"

#include <GL/glx.h>

#include <cstdint>

namespace
{

struct RenderingContext {
    bool in_use;
    unsigned short generation;
    GLXContext context;
    int pixel_format;
};

constexpr int max_contexts = 32;
constexpr uintptr_t context_tag = 0x20000000;

RenderingContext contexts[max_contexts];

// The calling thread's current context and the device context it draws to.
thread_local HGLRC current_context = nullptr;
thread_local HDC current_dc = nullptr;

HGLRC handle_of(const RenderingContext *c)
{
    uintptr_t bits =
        context_tag | (uintptr_t{c->generation} << 16) | static_cast<uintptr_t>(c - contexts + 1);
    return reinterpret_cast<HGLRC>(bits);
}

RenderingContext *context_from_handle(HGLRC hglrc)
{
    uintptr_t bits = reinterpret_cast<uintptr_t>(hglrc);
    if ((bits & ~uintptr_t{0x0FFFFFFF}) != context_tag)
        return nullptr;
    uintptr_t index = (bits & 0xFFFF) - 1;
    if (index >= max_contexts)
        return nullptr;
    RenderingContext *c = &contexts[index];
    if (!c->in_use || c->generation != ((bits >> 16) & 0x0FFF))
        return nullptr;
    return c;
}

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
    RenderingContext *slot = nullptr;
    for (RenderingContext &c : contexts) {
        if (!c.in_use) {
            slot = &c;
            break;
        }
    }
    if (slot == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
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
    unsigned short generation = static_cast<unsigned short>((slot->generation + 1) & 0x0FFF);
    *slot = RenderingContext{true, generation == 0 ? static_cast<unsigned short>(1) : generation,
                             context, w->pixel_format};
    return handle_of(slot);
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    X11Display *x = x11_display_if_open();
    if (hglrc == nullptr) {
        if (x != nullptr && current_context != nullptr)
            unbind(x->display);
        return TRUE;
    }
    RenderingContext *c = context_from_handle(hglrc);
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
    RenderingContext *c = context_from_handle(hglrc);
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

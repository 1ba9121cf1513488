// wglCreateContext, wglMakeCurrent, wglDeleteContext and the current-context
// queries, over the window system's rendering contexts. As in WGL, the
// current context belongs to the calling thread.
#include "wgl_context.h"

#include "handles.h"
#include "window_system.h"

namespace
{

struct RenderingContext {
    bool in_use;
    unsigned short generation;
    SystemContext *system;
    int pixel_format;
};

HandleTable<RenderingContext, 32> contexts;

// The calling thread's current context and the device context it draws to.
thread_local HGLRC current_context = nullptr;
thread_local HDC current_dc = nullptr;

RenderingContext *context_of(HGLRC hglrc)
{
    return contexts.from_handle(hglrc, HandleKind::rendering_context);
}

void unbind()
{
    make_system_context_current(nullptr, nullptr);
    current_context = nullptr;
    current_dc = nullptr;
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
    RenderingContext *c = contexts.allocate();
    if (c == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    c->system = create_system_context(*w); // sets the reason when it fails
    if (c->system == nullptr) {
        contexts.release(c);
        return nullptr;
    }
    c->pixel_format = w->pixel_format;
    return contexts.handle_of<HGLRC>(c, HandleKind::rendering_context);
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (hglrc == nullptr) {
        if (current_context != nullptr)
            unbind();
        return TRUE;
    }
    RenderingContext *c = context_of(hglrc);
    Win32Window *w = window_from_device_context(hdc);
    if (c == nullptr || w == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (w->pixel_format != c->pixel_format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (!make_system_context_current(c->system, w)) // sets the reason
        return FALSE;
    current_context = hglrc;
    current_dc = hdc;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    RenderingContext *c = context_of(hglrc);
    if (c == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A context current on this thread stops being current first.
    if (current_context == hglrc)
        unbind();
    const RenderingContext *current =
        current_context != nullptr ? context_of(current_context) : nullptr;
    destroy_system_context(c->system, current != nullptr ? current->system : nullptr,
                           current != nullptr ? window_from_device_context(current_dc) : nullptr);
    contexts.release(c);
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) { return current_context; }

HDC WINAPI wglGetCurrentDC(void) { return current_dc; }

void release_current_context_of(Win32Window &window)
{
    if (current_dc != nullptr && window_from_device_context(current_dc) == &window)
        unbind();
}

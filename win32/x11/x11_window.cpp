// A window's X side: the client area is an X window (with an OpenGL child
// once a pixel format needs one), told to the window manager with its
// caption, class and fixed size.
#include "x11_window.h"

#include "glx_pixel_format.h"
#include "window_system.h"
#include "x11_cursors.h"
#include "x11_display.h"
#include "x11_window_hints.h"

#include <algorithm>
#include <new>

namespace
{

constexpr long client_event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                   ButtonReleaseMask | PointerMotionMask | ExposureMask |
                                   StructureNotifyMask | FocusChangeMask;

Window create_client_window(const X11Display &x, const Win32Window &w, POINT position)
{
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // the window procedure paints it
    attributes.border_pixel = 0;
    attributes.event_mask = client_event_mask;
    attributes.cursor = x11_cursor_for(x.display, w.window_class->wc.hCursor);
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask | CWCursor;
    return XCreateWindow(x.display, x.root, position.x, position.y,
                         static_cast<unsigned int>(std::max(w.client_width, 1)),
                         static_cast<unsigned int>(std::max(w.client_height, 1)), 0, x.depth,
                         InputOutput, x.visual, mask, &attributes);
}

} // namespace

Win32Window *window_from_x_window(Window x_window)
{
    if (x_window == None)
        return nullptr;
    Win32Window *slots = window_slots();
    for (int i = 0; i < max_windows; ++i) {
        Win32Window &w = slots[i];
        if (w.in_use && w.system != nullptr &&
            (w.system->x_window == x_window || w.system->gl_window == x_window))
            return &w;
    }
    return nullptr;
}

bool system_windows_available()
{
    X11Display *display = x11_display(); // sets the reason when it fails
    if (display == nullptr)
        return false;
    read_pixel_formats(*display);
    return true;
}

const char *create_system_window(Win32Window &w, const SystemWindowRequest &request)
{
    w.system = new (std::nothrow) SystemWindow{};
    if (w.system == nullptr)
        return "no memory for the X window";
    SystemWindow &s = *w.system;
    X11Display *display = x11_display_if_open();
    x11_trap_errors(display->display);
    // The X window sits at the outer position: with a window manager, its
    // frame goes there; without one, the client area does.
    s.x_window = create_client_window(*display, w, POINT{request.x, request.y});
    set_window_manager_hints(*display, s.x_window,
                             WindowManagerRequest{request.caption, w.window_class->name, w.style,
                                                  request.x, request.y, request.position_given,
                                                  std::max(w.client_width, 1),
                                                  std::max(w.client_height, 1)});
    s.gc = XCreateGC(display->display, s.x_window, 0, nullptr);
    if (!x11_untrap_errors(display->display, "CreateWindowExA: creating the X window"))
        return x11_trapped_error();
    return nullptr;
}

void show_system_window(Win32Window &w, bool visible)
{
    X11Display *x = x11_display_if_open();
    if (visible)
        XMapWindow(x->display, w.system->x_window);
    XFlush(x->display);
}

void hide_system_window(Win32Window &w)
{
    X11Display *x = x11_display_if_open();
    if (x != nullptr && w.system != nullptr && w.system->x_window != None)
        XUnmapWindow(x->display, w.system->x_window);
}

void destroy_system_window(Win32Window &w)
{
    SystemWindow *s = w.system;
    w.system = nullptr;
    X11Display *x = x11_display_if_open();
    if (s == nullptr)
        return;
    if (x != nullptr) {
        if (s->gc != nullptr)
            XFreeGC(x->display, s->gc);
        if (s->x_window != None)
            XDestroyWindow(x->display, s->x_window); // and the OpenGL child with it
        if (s->gl_colormap != None)
            XFreeColormap(x->display, s->gl_colormap);
        XFlush(x->display);
    }
    delete s;
}

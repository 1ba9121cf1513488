// A window's OpenGL drawable, made when its pixel format is set.
//
// X fixes a window's visual when the window is made, while Win32 chooses
// the pixel format afterwards. So the window itself is made with the
// screen's default visual, and SetPixelFormat draws into it when that
// visual can show the chosen configuration's pixels; otherwise it makes a
// child window with the configuration's visual that fills the client area.
// Input still arrives at the client window (a child asks only for
// exposures, so the rest passes up to its parent).
#include "glx_pixel_format.h"
#include "last_error.h"
#include "window_system.h"
#include "x11_display.h"
#include "x11_window.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace
{

// Whether the window's own visual can show the configuration's pixels: the
// same class, depth and colour masks. The X server lets a context draw into
// any window whose visual has its configuration's class, and the pixels
// then need no conversion.
bool shows_pixels_of(const X11Display &x, const XVisualInfo &config_visual)
{
    const Visual &own = *x.visual;
    return config_visual.c_class == own.c_class && config_visual.depth == x.depth &&
           config_visual.red_mask == own.red_mask && config_visual.green_mask == own.green_mask &&
           config_visual.blue_mask == own.blue_mask;
}

// The OpenGL drawable of a window. X fixes a window's visual when the
// window is made, while Win32 chooses the pixel format afterwards; when the
// window's visual cannot show the format's pixels, a child window with the
// configuration's own visual fills the client area instead. The window
// itself is preferred: drawing into a child costs the X server a few per
// cent of every frame.
bool create_gl_window(X11Display &x, Win32Window &w, GLXFBConfig config)
{
    SystemWindow &s = *w.system;
    XVisualInfo *visual = glXGetVisualFromFBConfig(x.display, config);
    if (visual == nullptr)
        return false;
    if (shows_pixels_of(x, *visual)) {
        XFree(visual);
        s.gl_window = s.x_window;
        return true;
    }
    x11_trap_errors(x.display);
    Colormap colormap = XCreateColormap(x.display, x.root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask;
    Window child = XCreateWindow(
        x.display, s.x_window, 0, 0, static_cast<unsigned int>(std::max(w.client_width, 1)),
        static_cast<unsigned int>(std::max(w.client_height, 1)), 0, visual->depth, InputOutput,
        visual->visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    XMapWindow(x.display, child);
    // The window manager installs the child's colormap when it differs.
    XSetWMColormapWindows(x.display, s.x_window, &child, 1);
    XFree(visual);
    if (!x11_untrap_errors(x.display, "SetPixelFormat: creating the OpenGL window")) {
        XDestroyWindow(x.display, child);
        XFreeColormap(x.display, colormap);
        return false;
    }
    s.gl_window = child;
    s.gl_colormap = colormap;
    return true;
}

} // namespace

bool set_system_pixel_format(Win32Window &w, int format)
{
    X11Display *x = x11_display_if_open();
    GLXFBConfig config = x != nullptr ? fbconfig_of_pixel_format(*x, format) : nullptr;
    if (config == nullptr) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return false;
    }
    if (!create_gl_window(*x, w, config)) {
        const char *why = x11_trapped_error();
        set_last_error_reason(ERROR_INVALID_PIXEL_FORMAT, "%s",
                              why[0] != '\0' ? why : "the pixel format has no X visual");
        return false;
    }
    return true;
}

// Erasing a window's background on X: the client area filled with a colour.
#include "window_system.h"
#include "x11_display.h"
#include "x11_window.h"

bool fill_system_window(Win32Window &w, unsigned int rgb)
{
    X11Display *x = x11_display_if_open();
    if (x == nullptr)
        return false;
    XColor colour{};
    // Multiplying by 0x101 repeats the 8-bit channel in both bytes of X's 16-bit one, so 0xFF
    // becomes 0xFFFF and 0x80 becomes 0x8080. A shift by 8 would stop white at 0xFF00.
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
    if (!XAllocColor(x->display, DefaultColormap(x->display, x->screen), &colour))
        return false;
    XSetForeground(x->display, w.system->gc, colour.pixel);
    XFillRectangle(x->display, w.system->x_window, w.system->gc, 0, 0,
                   static_cast<unsigned int>(w.client_width),
                   static_cast<unsigned int>(w.client_height));
    // The fill sits in Xlib's output buffer until something flushes it.
    XFlush(x->display);
    return true;
}

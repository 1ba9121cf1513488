// DefWindowProcA: what a window does with the messages its procedure
// passes on.
#include "stock_objects.h"
#include "window_table.h"
#include "x11_display.h"

namespace
{

// Fills the client area with the class brush; false when there is none.
bool erase_background(Win32Window &w)
{
    unsigned int rgb;
    X11Display *x = x11_display_if_open();
    if (x == nullptr || !brush_colour(w.window_class->wc.hbrBackground, &rgb))
        return false;
    XColor colour{};
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
    if (!XAllocColor(x->display, DefaultColormap(x->display, x->screen), &colour))
        return false;
    XSetForeground(x->display, w.gc, colour.pixel);
    XFillRectangle(x->display, w.x_window, w.gc, 0, 0, static_cast<unsigned int>(w.client_width),
                   static_cast<unsigned int>(w.client_height));
    XFlush(x->display);
    return true;
}

} // namespace

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes, through the system command as the system menu would.
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT:
        if (w->erase_background) {
            w->erase_background = false;
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(device_context_of(w)), 0);
        }
        // The procedure may have destroyed the window meanwhile.
        if (window_from_handle(hwnd) == w)
            validate_window(w);
        return 0;
    case WM_ERASEBKGND:
        return erase_background(*w) ? 1 : 0;
    default:
        return 0;
    }
}

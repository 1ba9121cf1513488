// DefWindowProcA: what a window does with the messages its procedure
// passes on.
#include "stock_objects.h"
#include "window_system.h"
#include "window_table.h"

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
    case WM_ERASEBKGND: {
        // The class brush fills the client area; without one nothing is erased.
        unsigned int rgb;
        return brush_colour(w->window_class->wc.hbrBackground, &rgb) && fill_system_window(*w, rgb)
                   ? 1
                   : 0;
    }
    default:
        return 0;
    }
}

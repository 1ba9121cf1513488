// GetDC and ReleaseDC. Every window has one device context of its own for
// its whole life, as a CS_OWNDC class gives on Win32; releasing it changes
// nothing.
#include "window_table.h"

HDC WINAPI GetDC(HWND hwnd)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr) {
        // No screen device context: the layer draws only into windows.
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return device_context_of(w);
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc)
{
    Win32Window *w = window_from_handle(hwnd);
    return w != nullptr && window_from_device_context(hdc) == w ? 1 : 0;
}

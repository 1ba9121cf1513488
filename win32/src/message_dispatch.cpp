// SendMessageA and DispatchMessageA: calling a window's procedure.
#include "window_table.h"

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return w->window_proc(hwnd, message, wParam, lParam);
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    // Thread messages (no window) have no procedure to go to.
    if (msg == nullptr || msg->hwnd == nullptr)
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

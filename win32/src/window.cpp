// CreateWindowExA, DestroyWindow, IsWindow, GetClientRect and GetClassNameA:
// the messages and bookkeeping of a window's life, the same on every window
// system. The client area is the window system's window; the caption and
// frame around it are the fixed metrics of non_client_metrics.h, so a
// 500 x 500 captioned window has a 494 x 462 client area.
#include "last_error.h"
#include "message_queue.h"
#include "non_client_metrics.h"
#include "stock_objects.h"
#include "wgl_context.h"
#include "window_system.h"
#include "window_table.h"

#include <algorithm>
#include <cstring>

namespace
{

// The size Win32 gives a window created with CW_USEDEFAULT.
constexpr int default_width = 640;
constexpr int default_height = 480;

// Sends the last messages, frees the window system's resources and the
// slot. The handle is invalid afterwards.
void tear_down(Win32Window *w, bool send_destroy)
{
    const HWND hwnd = handle_of(w);
    w->destroying = true;
    hide_system_window(*w);
    if (send_destroy)
        SendMessageA(hwnd, WM_DESTROY, 0, 0);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);

    release_current_context_of(*w);
    purge_window_messages(hwnd);
    destroy_system_window(*w);
    release_window(w);
}

} // namespace

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR caption, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param)
{
    const WindowClass *window_class = find_window_class(class_name);
    if (window_class == nullptr) {
        set_last_error_reason(ERROR_CANNOT_FIND_WND_CLASS, "no window class \"%s\" is registered",
                              IS_INTRESOURCE(class_name) ? "(atom)" : class_name);
        return nullptr;
    }
    if (style & WS_CHILD) {
        set_last_error_reason(ERROR_NOT_SUPPORTED, "child windows are not supported");
        return nullptr;
    }
    if (!system_windows_available()) // sets the reason
        return nullptr;
    Win32Window *w = allocate_window();
    if (w == nullptr) {
        set_last_error_reason(ERROR_NOT_ENOUGH_MEMORY, "too many windows");
        return nullptr;
    }

    const bool position_given = x != CW_USEDEFAULT;
    if (!position_given)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = default_width, height = default_height;
    const NonClientMargins margins = non_client_margins(style);
    w->window_class = window_class;
    w->window_proc = window_class->wc.lpfnWndProc;
    w->style = style;
    w->client_width = std::max(width - margins.left - margins.right, 0);
    w->client_height = std::max(height - margins.top - margins.bottom, 0);
    w->client_origin = POINT{x + margins.left, y + margins.top};

    if (caption == nullptr)
        caption = "";
    unsigned int background = 0;
    const bool has_background = brush_colour(window_class->wc.hbrBackground, &background);
    if (const char *failure =
            create_system_window(*w, SystemWindowRequest{.caption = caption,
                                                         .x = x,
                                                         .y = y,
                                                         .width = width,
                                                         .height = height,
                                                         .position_given = position_given,
                                                         .margins = margins,
                                                         .captioned = has_caption(style),
                                                         .has_background = has_background,
                                                         .background = background})) {
        tear_down(w, false);
        set_last_error_reason(ERROR_NOT_ENOUGH_MEMORY, "%s", failure);
        return nullptr;
    }

    const HWND hwnd = handle_of(w);
    CREATESTRUCTA create{
        param,   instance,           menu,    parent, height, width, y, x, static_cast<LONG>(style),
        caption, window_class->name, ex_style};
    LPARAM create_param = reinterpret_cast<LPARAM>(&create);
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, create_param)) {
        if (window_from_handle(hwnd) == w)
            tear_down(w, false);
        return nullptr;
    }
    if (window_from_handle(hwnd) != w)
        return nullptr;
    if (SendMessageA(hwnd, WM_CREATE, 0, create_param) == -1) {
        if (window_from_handle(hwnd) == w)
            tear_down(w, true);
        return nullptr;
    }
    if (window_from_handle(hwnd) != w)
        return nullptr;

    const bool visible = (style & WS_VISIBLE) != 0;
    if (visible) {
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client_width, w->client_height));
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->client_origin.x, w->client_origin.y));
        if (window_from_handle(hwnd) != w)
            return nullptr;
    }
    show_system_window(*w, visible);
    return hwnd;
}
BOOL WINAPI DestroyWindow(HWND hwnd)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!w->destroying)
        tear_down(w, true);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd)
{
    Win32Window *w = window_from_handle(hwnd);
    return w != nullptr && !w->destroying;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr || rect == nullptr) {
        SetLastError(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = RECT{0, 0, w->client_width, w->client_height};
    return TRUE;
}

// The name of the window's Win32 class, as it was registered, cut to fit the
// buffer; the length copied, without the terminating zero.
int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size)
{
    Win32Window *w = window_from_handle(hwnd);
    if (w == nullptr || buffer == nullptr || size <= 0) {
        SetLastError(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t length =
        std::min(std::strlen(w->window_class->name), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->window_class->name, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// CreateWindowExA, DestroyWindow, IsWindow, GetClientRect and GetClassNameA
// in the browser.
// A window is a frame on the page with the caption and close box drawn by
// the page, around a canvas that is the client area; sizes follow the same
// fixed metrics as on X (non_client_metrics.h), so a 500 x 500 captioned
// window has a 494 x 462 client area.
#include "dom_library.h"
#include "last_error.h"
#include "message_queue.h"
#include "non_client_metrics.h"
#include "stock_objects.h"
#include "wgl_context.h"
#include "window_table.h"

#include <algorithm>
#include <cstring>

namespace
{

// The size Win32 gives a window created with CW_USEDEFAULT.
constexpr int default_width = 640;
constexpr int default_height = 480;

// Sends the last messages, takes the window off the page and frees the
// slot. The handle is invalid afterwards.
void tear_down(Win32Window *w, bool on_page, bool send_destroy)
{
    const HWND hwnd = handle_of(w);
    w->destroying = true;
    if (send_destroy)
        SendMessageA(hwnd, WM_DESTROY, 0, 0);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    release_current_context_of(*w);
    purge_window_messages(hwnd);
    if (on_page)
        win32_dom_destroy_window(dom_slot_of(*w));
    release_window(w);
}

} // namespace

int dom_slot_of(const Win32Window &window) { return static_cast<int>(&window - window_slots()); }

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
    Win32Window *w = allocate_window();
    if (w == nullptr) {
        set_last_error_reason(ERROR_NOT_ENOUGH_MEMORY, "too many windows");
        return nullptr;
    }

    if (x == CW_USEDEFAULT)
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
    if (!brush_colour(window_class->wc.hbrBackground, &background))
        background = 0xFFFFFF; // no brush: the page's white shows
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    win32_dom_create_window(dom_slot_of(*w), caption, x, y, width, height, margins.left,
                            margins.top, w->client_width, w->client_height,
                            captioned ? margins.top : 0, background);

    const HWND hwnd = handle_of(w);
    CREATESTRUCTA create{
        param,   instance,           menu,    parent, height, width, y, x, static_cast<LONG>(style),
        caption, window_class->name, ex_style};
    LPARAM create_param = reinterpret_cast<LPARAM>(&create);
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, create_param)) {
        if (window_from_handle(hwnd) == w)
            tear_down(w, true, false);
        return nullptr;
    }
    if (window_from_handle(hwnd) != w)
        return nullptr;
    if (SendMessageA(hwnd, WM_CREATE, 0, create_param) == -1) {
        if (window_from_handle(hwnd) == w)
            tear_down(w, true, true);
        return nullptr;
    }
    if (window_from_handle(hwnd) != w)
        return nullptr;

    if (style & WS_VISIBLE) {
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client_width, w->client_height));
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->client_origin.x, w->client_origin.y));
        if (window_from_handle(hwnd) != w)
            return nullptr;
        // Shown on the page: it needs painting, as an exposed X window does.
        invalidate_window(w, true);
    }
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
        tear_down(w, true, true);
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

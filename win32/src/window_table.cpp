#include "window_table.h"

#include "handles.h"

namespace
{

HandleTable<Win32Window, max_windows> windows;
int invalid_windows = 0;

} // namespace

Win32Window *allocate_window() { return windows.allocate(); }

void release_window(Win32Window *window)
{
    validate_window(window);
    windows.release(window);
}

HWND handle_of(const Win32Window *window)
{
    return windows.handle_of<HWND>(window, HandleKind::window);
}

HDC device_context_of(const Win32Window *window)
{
    return windows.handle_of<HDC>(window, HandleKind::device_context);
}

Win32Window *window_from_handle(HWND hwnd) { return windows.from_handle(hwnd, HandleKind::window); }

Win32Window *window_from_device_context(HDC hdc)
{
    return windows.from_handle(hdc, HandleKind::device_context);
}

Win32Window *window_slots() { return windows.slots(); }

int window_index(const Win32Window &window) { return windows.index_of(&window); }

Win32Window *window_at_index(int index)
{
    if (index < 0 || index >= max_windows)
        return nullptr;
    Win32Window *w = &windows.slots()[index];
    return w->in_use && !w->destroying ? w : nullptr;
}

void invalidate_window(Win32Window *window, bool erase)
{
    if (!window->invalid)
        ++invalid_windows;
    window->invalid = true;
    window->erase_background = window->erase_background || erase;
}

void validate_window(Win32Window *window)
{
    if (window->invalid)
        --invalid_windows;
    window->invalid = false;
    window->erase_background = false;
}

int invalid_window_count() { return invalid_windows; }

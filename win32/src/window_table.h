// The layer's windows: a fixed table of slots, looked up by window handle
// or device-context handle (handles.h). The window system's side of each
// window is behind an opaque pointer that its backend defines.
#pragma once

#include "frame_pacer.h"
#include "mouse_button.h"
#include "window_class.h"

#include <windows.h>

struct SystemWindow; // the backend's own (window_system.h)

struct Win32Window {
    bool in_use;
    bool destroying;
    unsigned short generation;
    const WindowClass *window_class;
    WNDPROC window_proc;
    DWORD style;
    int client_width; // as Win32 sees it; the window system's may be at least 1 x 1
    int client_height;
    POINT client_origin; // client area's top-left corner on the screen

    SystemWindow *system; // the backend's side, from create_system_window
    int pixel_format;     // 1-based, 0 while none is set

    bool invalid;          // needs WM_PAINT
    bool erase_background; // and WM_ERASEBKGND first

    // The buttons (button_bit) whose press was delivered: only their
    // releases are, as Win32 delivers no release of a press it did not.
    unsigned int buttons_down;

    // The last button press, for double clicks on CS_DBLCLKS classes;
    // last_press_counts is false when there is none, or it was the second
    // of a double click.
    bool last_press_counts;
    MouseButton last_press_button;
    unsigned long last_press_time; // milliseconds
    int last_press_x;
    int last_press_y;

    // Frame pacing in SwapBuffers: the swap interval the program set
    // (wglSwapIntervalEXT; -1 until it does) and the frames' schedule.
    int swap_interval = -1;
    FramePacer pacer;
};

constexpr int max_windows = 64;

// A free slot, marked in use with a new generation, or nullptr when all are taken.
Win32Window *allocate_window();
// Gives the slot back; every handle to it becomes invalid.
void release_window(Win32Window *window);

HWND handle_of(const Win32Window *window);
HDC device_context_of(const Win32Window *window);

// The live window a handle names, or nullptr.
Win32Window *window_from_handle(HWND hwnd);
Win32Window *window_from_device_context(HDC hdc);

// Every slot, for scans (a slot is live when in_use), and a slot's place
// among them, which a backend may use to name the window (the page's canvas).
Win32Window *window_slots();
int window_index(const Win32Window &window);
// The live window, not being destroyed, at a place; nullptr for any other.
Win32Window *window_at_index(int index);

// WM_PAINT bookkeeping: how many live windows are invalid, so an idle
// queue check need not scan the table.
void invalidate_window(Win32Window *window, bool erase);
void validate_window(Win32Window *window);
int invalid_window_count();

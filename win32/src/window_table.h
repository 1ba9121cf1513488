// The layer's windows: a fixed table of slots, looked up by window handle,
// device-context handle or X window. A handle carries its slot and the
// slot's generation, so the handle of a destroyed window stays invalid even
// when its slot is reused.
#pragma once

#include "frame_pacer.h"
#include "window_class.h"

#include <windows.h>
#ifndef __EMSCRIPTEN__
#include <X11/Xlib.h>
#endif

struct Win32Window {
    bool in_use;
    bool destroying;
    unsigned short generation;
    const WindowClass *window_class;
    WNDPROC window_proc;
    DWORD style;
    int client_width; // as Win32 sees it; the X window is at least 1 x 1
    int client_height;
    POINT client_origin; // client area's top-left corner on the screen

#ifndef __EMSCRIPTEN__
    // X11: the windows and drawing resources of the client area. (In the
    // browser the slot number names the window's canvas.)
    Window x_window;      // the client area
    Window gl_window;     // the OpenGL drawable once a pixel format is set:
                          // x_window itself, or a child filling the client
                          // area when x_window's visual cannot show it
    Colormap gl_colormap; // the child's colormap, or None
    GC gc;                // for filling the background
#endif
    int pixel_format; // 1-based, 0 while none is set

    bool invalid;          // needs WM_PAINT
    bool erase_background; // and WM_ERASEBKGND first

    // The X buttons (1 << button) whose press was delivered: only their
    // releases are, as Win32 delivers no release of a press it did not.
    unsigned int buttons_down;

    // The last button press, for double clicks on CS_DBLCLKS classes.
    unsigned int last_press_button;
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
#ifndef __EMSCRIPTEN__
// The live window whose client area or OpenGL drawable is this X window.
Win32Window *window_from_x_window(Window x_window);
#endif

// Every slot, for scans (a slot is live when in_use).
Win32Window *window_slots();

// WM_PAINT bookkeeping: how many live windows are invalid, so an idle
// queue check need not scan the table.
void invalidate_window(Win32Window *window, bool erase);
void validate_window(Win32Window *window);
int invalid_window_count();

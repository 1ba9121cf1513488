// A window's side on the page: a frame with the caption and close box drawn
// by the page, around a canvas that is the client area. The window's place
// in the window table names both (its canvas is "#win32-canvas-<slot>"), so
// the page keeps no state of its own for it here (w.system stays null).
#include "dom_library.h"
#include "input_sink.h"
#include "window_system.h"

bool system_windows_available() { return true; }

const char *create_system_window(Win32Window &w, const SystemWindowRequest &request)
{
    // Without a brush, the page's white shows.
    const unsigned int background = request.has_background ? request.background : 0xFFFFFF;
    win32_dom_create_window(window_index(w), request.caption, request.x, request.y, request.width,
                            request.height, request.margins.left, request.margins.top,
                            w.client_width, w.client_height,
                            request.captioned ? request.margins.top : 0, background);
    return nullptr;
}

void show_system_window(Win32Window &w, bool visible)
{
    // Shown on the page: the whole client area is exposed.
    if (visible)
        report_exposed(w);
}

// Nothing to hide first: the window stays on the page, as it is, until
// destroy_system_window takes it off.
void hide_system_window(Win32Window &) {}

void destroy_system_window(Win32Window &w) { win32_dom_destroy_window(window_index(w)); }

// The canvas was given the class brush's colour as its background when the
// window was made, and that is what shows until the first frame.
bool fill_system_window(Win32Window &, unsigned int) { return true; }

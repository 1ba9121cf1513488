// A window's side on the page: a frame with the caption and close box drawn
// by the page, around a canvas that is the client area. The window's place
// in the window table names both (its canvas is "#win32-canvas-<slot>"), so
// the page keeps no state of its own for it here (w.system stays null).
#include "dom_library.h"
#include "non_client_metrics.h"
#include "stock_objects.h"
#include "window_system.h"

bool system_windows_available() { return true; }

const char *create_system_window(Win32Window &w, const SystemWindowRequest &request)
{
    unsigned int background = 0;
    if (!brush_colour(w.window_class->wc.hbrBackground, &background))
        background = 0xFFFFFF; // no brush: the page's white shows
    const NonClientMargins margins = non_client_margins(w.style);
    const bool captioned = (w.style & WS_CAPTION) == WS_CAPTION;
    win32_dom_create_window(window_index(w), request.caption, request.x, request.y, request.width,
                            request.height, margins.left, margins.top, w.client_width,
                            w.client_height, captioned ? margins.top : 0, background);
    return nullptr;
}

void show_system_window(Win32Window &w, bool visible)
{
    // Shown on the page: it needs painting, as an exposed X window does.
    if (visible)
        invalidate_window(&w, true);
}

// Nothing to hide first: the window stays on the page, as it is, until
// destroy_system_window takes it off.
void hide_system_window(Win32Window &) {}

void destroy_system_window(Win32Window &w) { win32_dom_destroy_window(window_index(w)); }

// The canvas was given the class brush's colour as its background when the
// window was made, and that is what shows until the first frame.
bool fill_system_window(Win32Window &, unsigned int) { return true; }

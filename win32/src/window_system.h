// What a window system supplies to the layer: every hook of a backend, in
// one list. The layer's shared code (the Win32 calls, their checks and
// error codes, the tables of windows, contexts and pixel formats, the
// message queue and the frame pacing) calls nothing else of it, and the
// backends (x11_* and glx_* over Xlib and GLX, dom_* and webgl_* in the
// browser, headless_* with no window system at all) call back only into
// the input sink (input_sink.h), the window table and the helpers the hooks
// name (set_last_error_reason, rgb8_pixel_format).
//
// The hooks are plain functions that each backend defines, bound when the
// layer is linked, rather than a table of function pointers: in the browser
// the main loop sleeps inside SwapBuffers, and that sleep unwinds and
// rewinds the stack through direct calls only.
//
// A hook that fails leaves its reason behind GetLastError
// (set_last_error_reason), unless it says otherwise.
#pragma once

#include "frame_pacer.h"
#include "non_client_metrics.h"
#include "pixel_format_match.h"
#include "window_table.h"

// The backend's own state of a window and of a rendering context, opaque
// to the shared code.
struct SystemWindow;
struct SystemContext;

// ---- Windows ----------------------------------------------------------------

// Ready to make windows: false, with the reason, when the window system
// cannot be reached.
bool system_windows_available();

// Where and how large a new window goes, with its caption, as
// CreateWindowExA was given them, and what a window system that draws the
// frame itself needs for it; the client area's size and origin are already
// in the Win32Window.
struct SystemWindowRequest {
    const char *caption;
    int x, y;          // the outer position
    int width, height; // the outer size
    bool position_given;
    NonClientMargins margins; // the frame around the client area
    bool captioned;           // the top margin is a caption bar with a close box
    // The class brush's colour (0x00RRGGBB), which erasing the background
    // fills the client area with; has_background is false without a brush.
    bool has_background;
    unsigned int background;
};

// Makes the window system's window for a new window: nullptr, or what went
// wrong. A backend that keeps state of its own for the window stores it in
// w.system before anything can fail, so that destroy_system_window frees a
// half-made one.
const char *create_system_window(Win32Window &w, const SystemWindowRequest &request);

// CreateWindowExA is done with a window that has had its creation
// messages; it goes on screen when visible (WS_VISIBLE).
void show_system_window(Win32Window &w, bool visible);

// A window is going away: hidden first, as Win32 hides a window it
// destroys, before its last messages.
void hide_system_window(Win32Window &w);
// Frees what the window system holds for the window, after its last messages.
void destroy_system_window(Win32Window &w);

// Fills the client area with a colour (0x00RRGGBB), as erasing the
// background does; false when the window system cannot.
bool fill_system_window(Win32Window &w, unsigned int rgb);

// ---- Events and the clock ---------------------------------------------------

// Turns the window system's waiting events into messages through the input
// sink, only while input_queue_has_room(): the rest wait in the window
// system's own queue, so no input is ever dropped.
void pump_system_events();

// Waits until the time `until` on system_clock_now's clock or, when
// input_ends_it, until an event is waiting. True when an event ended it.
bool wait_for_system_events(Nanoseconds until, bool input_ends_it);

// A monotonic clock, in nanoseconds, for frame pacing and message times.
Nanoseconds system_clock_now();

// ---- Pixel formats ----------------------------------------------------------

// How many pixel formats the system offers its windows, read once; 0 with
// the reason when it offers none.
int system_pixel_format_count();

// The description of a 1-based format (1 to system_pixel_format_count()).
PixelFormatInfo describe_system_pixel_format(int format);

// Narrows the system's formats to those the closest to a request is among,
// as the system's own query finds them (a system with few formats may give
// all): at most capacity of them into formats, 1-based. Their number.
int system_pixel_formats_near(const PIXELFORMATDESCRIPTOR &request, int *formats, int capacity);

// Makes the window able to show a format's pixels (the format is valid and
// the window has none yet): false, with the reason, when it cannot.
bool set_system_pixel_format(Win32Window &w, int format);

// ---- Rendering contexts -----------------------------------------------------

// A rendering context for windows of the window's pixel format, or nullptr
// with the reason.
SystemContext *create_system_context(Win32Window &w);

// Makes the context current on the calling thread, drawing into the
// window; with nullptr for both, makes none current. False with the reason.
bool make_system_context_current(SystemContext *context, Win32Window *w);

// Frees a context that is not current on the calling thread; what is
// current stays so. current is that context, drawing into current_window
// (both nullptr when none is), for a window system that must make it
// current again after freeing another.
void destroy_system_context(SystemContext *context, SystemContext *current,
                            Win32Window *current_window);

// ---- Present, and how long the display makes it wait ------------------------

// Shows the window's back buffer. interval is the swap interval in effect
// (wglSwapIntervalEXT): a window system whose display paces every
// presentation itself waits here that many of its frames.
void present_system_window(Win32Window &w, int interval);

// The swap interval the driver's settings give swaps when the program asked
// for `requested` (wglSwapIntervalEXT; -1 when it asked for nothing):
// `requested` itself where they say nothing, -1 then meaning the usual 1.
int system_swap_interval(int requested);

// The display's refresh period for the window, asked when the interval is
// above 0; 0 when present_system_window already waits for the display, so
// that the layer never waits on its own.
Nanoseconds system_refresh_period(Win32Window &w);

// Sets the driver's own swap control to make the window's presentations
// wait for `interval` of the display's frames: true when the driver took it
// and so waits for the display itself, false when it has no such control.
bool set_system_swap_interval(Win32Window &w, int interval);

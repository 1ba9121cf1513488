// Presenting a frame in the browser: the frame drawn into the canvas's
// WebGL buffer is shown when control goes back to the browser, so
// presenting hands the batch to WebGL and ends the frame's text (which a
// loop the browser drives may read, win32_browser_frame_text), then paces the loop as the library the program links for its loop says
// (dom_frame_pacing.h): a blocking loop sleeps until the browser's next
// animation frame; a loop the browser drives returns, its next pass
// requested for the swap interval.
#include "browser_loop.h"
#include "dom_frame_pacing.h"
#include "gl_subset.h"
#include "window_system.h"

namespace
{
bool frame_changed = true;
} // namespace

void present_system_window(Win32Window &, int interval)
{
    gl_subset_flush();
    frame_changed = gl_subset_frame_changed();
    gl_subset_end_frame_text();
    wait_after_present(interval);
}

bool win32_browser_frame_changed() { return frame_changed; }

const char *win32_browser_frame_text() { return gl_subset_frame_text(); }

// The browser's animation frames already wait for the display, as many as
// the interval says: the layer never waits on its own.
int system_swap_interval(int requested) { return requested; }
Nanoseconds system_refresh_period(Win32Window &) { return 0; }
bool set_system_swap_interval(Win32Window &, int) { return true; }

// Presenting a frame in the browser: the frame drawn into the canvas's
// WebGL buffer is shown when control goes back to the browser, so
// presenting hands the batch to WebGL and sleeps until the browser's next
// animation frame (Asyncify). That paces the main loop at the display's
// rate, and the DOM events that come meanwhile wait in the page's queue for
// the next PeekMessageA. The swap interval is the number of animation
// frames it sleeps; at 0 it only gives the browser its turn and wakes at
// once.
//
// NOTE: the sleep unwinds and rewinds the stack from here up to main, and
// Asyncify instruments only direct calls (ASYNCIFY_IGNORE_INDIRECT): the
// path main -> WinMain -> SwapBuffers -> present_system_window must stay
// free of calls through function pointers. web/tests/asyncify_path_test.sh
// checks it.
#include "dom_library.h"
#include "gl_subset.h"
#include "window_system.h"

void present_system_window(Win32Window &, int interval)
{
    gl_subset_flush();
    gl_subset_hand_text_to_page();
    win32_dom_wait_for_frame(interval);
}

// The browser's animation frames already wait for the display, as many as
// the interval says: the layer never waits on its own.
int system_swap_interval(int requested) { return requested; }
Nanoseconds system_refresh_period(Win32Window &) { return 0; }
bool set_system_swap_interval(Win32Window &, int) { return true; }

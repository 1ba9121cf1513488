// A main loop the browser drives (browser_loop.h): presenting returns at
// once, and each pass is a callback of the browser's, requested for the
// window's swap interval.
#include "browser_loop.h"
#include "dom_frame_pacing.h"
#include "dom_library.h"
#include "swap_interval.h"

// The next pass is the wait.
void wait_after_present(int) {}

void win32_browser_request_pass(HDC hdc, void (*pass)())
{
    const Win32Window *w = window_from_device_context(hdc);
    win32_dom_request_pass(w != nullptr ? effective_swap_interval(*w) : 1, pass);
}

void win32_browser_wake_on_event(void (*wake)()) { win32_dom_wake_on_event(wake); }

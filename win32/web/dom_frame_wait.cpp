// A blocking loop's pacing in the browser: after each present the program
// sleeps (Asyncify) until the browser's next animation frame, or for a
// swap interval of n, its n-th; at 0 it only gives the browser its turn.
// The frame drawn into the canvas is shown while it sleeps, and the DOM
// events that come meanwhile wait in the page's queue for the next
// PeekMessageA. While the page is hidden the browser runs no frames, and
// the program waits.
//
// NOTE: the sleep unwinds and rewinds the stack from here up to main. A
// program built with ASYNCIFY_IGNORE_INDIRECT (the input and swap-interval
// probes) must reach it by direct calls only: main -> WinMain ->
// SwapBuffers -> present_system_window -> wait_after_present.
#include "dom_frame_pacing.h"
#include "dom_library.h"

void wait_after_present(int interval) { win32_dom_wait_for_frame(interval); }

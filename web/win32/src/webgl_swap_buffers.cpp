// SwapBuffers in the browser: the frame drawn into the canvas's WebGL
// buffer is shown when control goes back to the browser, so SwapBuffers
// hands the batch to WebGL and sleeps until the browser's next animation
// frame (Asyncify). That paces the main loop at the display's rate, and
// the DOM events that come meanwhile wait in the page's queue for the next
// PeekMessageA. The window's swap interval (wglSwapIntervalEXT, 1 unless
// the program sets another) is the number of animation frames it sleeps;
// at 0 it only gives the browser its turn and wakes at once.
//
// NOTE: the sleep unwinds and rewinds the stack from here up to main, and
// Asyncify instruments only direct calls (ASYNCIFY_IGNORE_INDIRECT): the
// path main -> WinMain -> SwapBuffers must stay free of calls through
// function pointers. web/tests/asyncify_path_test.sh checks it.
#include "dom_library.h"
#include "gl_subset.h"
#include "swap_interval.h"
#include "window_table.h"

BOOL WINAPI SwapBuffers(HDC hdc)
{
    Win32Window *w = window_from_device_context(hdc);
    if (w == nullptr || w->pixel_format == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    gl_subset_flush();
    win32_dom_wait_for_frame(effective_swap_interval(*w));
    return TRUE;
}

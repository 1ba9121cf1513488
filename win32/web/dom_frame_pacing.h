// What follows each present in the browser (webgl_present.cpp), as the
// program's loop needs it: the library the program links for its loop
// defines it. win32_frame_wait's (dom_frame_wait.cpp) sleeps until the
// browser's next animation frame, for a loop that blocks, as WinMain's
// does; win32_browser_loop's (dom_browser_loop.cpp) returns at once, for a
// loop the browser drives (browser_loop.h).
#pragma once

// interval is the window's swap interval in effect.
void wait_after_present(int interval);

// A main loop the browser drives, for a program over the layer in the
// browser alone (linked with the library win32_browser_loop). The page's
// one thread is the browser's: a loop that never returns, as WinMain's
// does, would hold it, so instead the program runs one pass of its loop at
// a time, each called by the browser, and SwapBuffers presents without
// waiting; pacing is the request for the next pass.
#pragma once

#include <windows.h>

// Calls pass once, when the swap interval of the window hdc draws into
// lets the next frame come: after that many of the browser's animation
// frames for an interval of 1 or more, or once the browser has had its
// turn (its waiting events and rendering, without a timer's delay) for 0.
void win32_browser_request_pass(HDC hdc, void (*pass)());

// Calls wake once, at the first event from now on after which a window
// may need to draw: any input the layer queues for a window (the on-screen
// keys' included), the page resized, shown again or moved to a screen of
// another pixel ratio, a window's canvas resized or its WebGL context
// restored. For a loop at rest, which requests no pass until then.
void win32_browser_wake_on_event(void (*wake)());

// Whether the frame the last SwapBuffers presented differed from the one
// before it: its GL commands, byte for byte. A frame that did not was not
// drawn again, and the window still shows it.
bool win32_browser_frame_changed();

// The text the frame the last SwapBuffers presented drew with GLUT's bitmap
// font: its characters in the order drawn, a line feed before each run that
// does not start where the one before ended; NUL-terminated, kept until the
// next present. For a program that tells the page what its window says.
const char *win32_browser_frame_text();

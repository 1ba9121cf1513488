// The headless window system: windows that exist only in the layer, input
// that a program (a test) injects as a user's would arrive, and contexts
// that draw nowhere. Injection is safe from any thread: events wait in the
// backend's own queue until PeekMessageA reads them, and an event injected
// while SwapBuffers waits for the next frame ends that wait.
#pragma once

#include <windows.h>

namespace headless
{

// A press or release of button 1 (left), 2 (middle) or 3 (right), or the
// pointer moved, at a client-area position.
void press_button(HWND hwnd, unsigned int button, bool pressed, int x, int y);
// The same, stamped with a time of the caller's (milliseconds, as
// GetMessageTime gives them) instead of the moment the layer reads it: the
// timing of a user's double click, exactly.
void press_button_at(HWND hwnd, unsigned int button, bool pressed, int x, int y, DWORD time);
void move_pointer(HWND hwnd, int x, int y);
// The wheel turned by delta at a client-area position.
void turn_wheel(HWND hwnd, int delta, int x, int y);

struct Key {
    unsigned int vk;
    unsigned int scan_code;
    bool extended;
    bool released;
    unsigned int character; // what a press types, 0 for nothing
    bool alt, control;
};
void press_key(HWND hwnd, const Key &key);

// The close box; the keyboard focus lost; the client area resized.
void request_close(HWND hwnd);
void lose_focus();
void resize(HWND hwnd, int width, int height);
// The window needs painting again.
void expose(HWND hwnd);

// The display's refresh rate, in hertz, for frame pacing (60 by default).
void set_refresh_rate(double hertz);

// What the window system shows of a window: whether it is on screen, its
// caption, and the colour its background was last filled with
// (0x00RRGGBB; -1 while never filled). False for a window it does not know.
struct Shown {
    bool visible;
    char caption[256];
    long background;
};
bool shown(HWND hwnd, Shown *out);

} // namespace headless

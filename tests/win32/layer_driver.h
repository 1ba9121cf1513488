// What the layer's API tables (layer_api_test.cpp) do as a user would, on
// whichever window system the layer runs: each backend's build of the
// tables links one driver (headless_driver.cpp, x11_driver.cpp, and the
// browser's web/tests/dom_driver.cpp), which sends real input of its
// window system: XTest on X, Chromium's input events through the DevTools
// protocol on the page, and the headless backend's own injection.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace layer_driver
{

// The window system the tables run on, for their traces.
const char *window_system();

// Ready for the tables: "" or why not.
std::string prepare();

// Waits until a visible window just created is on screen and can take
// input (on X: mapped, with the keyboard focus). False when it never is.
bool wait_until_shown(HWND hwnd, const char *caption);

// Presses or releases button 1 (left), 2 or 3 at a client-area position,
// which may lie outside the client area. A release follows a press of the
// same window, as the window systems report it to the window pressed.
void button(HWND hwnd, unsigned int button, bool pressed, int x, int y);

// Clicks of button 1 timed to the millisecond on the window system's clock,
// as they reach a program: each pressed at its client-area position and
// released there a millisecond later, the first at any time, each other
// one after_ms after the press before it. Where the window system stamps
// the input it makes itself (X), these are its events with their stamps
// set; in the browser and the headless backend, input stamped as it is sent.
struct Click {
    int x, y;
    unsigned int after_ms;
};
void timed_clicks(HWND hwnd, const std::vector<Click> &clicks);

// Presses or releases a key of the PC keyboard, named by its place as the
// DOM names it: "KeyA" to "KeyZ", "Digit0" to "Digit9", "F1" to "F12",
// "Escape", "Enter", "Space", "ShiftLeft", "ControlLeft", "ControlRight",
// "AltLeft", "AltRight", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
// "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "NumpadEnter",
// "NumpadDivide", "Numpad0" to "Numpad9", "NumpadDecimal". A keypad digit
// or decimal key is what Num Lock makes it (num_lock).
void key(HWND hwnd, const char *code, bool released);

// Presses and releases Num Lock if the keyboard's Num Lock is not already
// as asked, so that it is on or off.
void num_lock(HWND hwnd, bool on);

// Presses a key and holds it until the keyboard's auto-repeat has pressed
// it again at least once, or releases it.
void hold_key(HWND hwnd, const char *code, bool released);

// Presses and releases a key count times in a row, as fast as the window
// system takes them, while the program looks at none of it.
void tap_keys(HWND hwnd, const char *code, int count);

// Turns the wheel a notch away from the user with the pointer at a
// client-area position.
void wheel_notch(HWND hwnd, int x, int y);

// Takes the keyboard from the program's windows (another window, another
// tab), then gives it back to hwnd; returns once hwnd has it again. Keys
// held meanwhile stay down, or are let go of out of the window's sight
// where the window system repeats no press of a key down (X).
bool lose_and_regain_focus(HWND hwnd);

// The window's close box.
void close_box(HWND hwnd);

// Presses and releases button 1 at a client-area position after a delay,
// from elsewhere (another thread or connection, the page's own timer): input
// that arrives while the program is busy or waiting.
void click_later(HWND hwnd, int x, int y, int delay_ms);

// Returns once what was sent so far has reached the window system's queue
// and click_later's clicks are done.
void settle();

// Whether the program may start threads of its own (not on the page).
bool has_threads();

// Whether input ends SwapBuffers' wait for the next frame: where the layer
// does the waiting itself, not where the display paces each presentation.
bool input_ends_frame_waits();

} // namespace layer_driver

// Support for tests that need an X display: an X connection of the test's
// own, real input through XTest at client-area coordinates, finding a
// program's window by its caption, reading pixels back, and waiting for a
// condition with a deadline (never a fixed sleep).
#pragma once

#include "colour.h"
#include "wait.h"
#include "x_window_lookup.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

namespace test_support
{

// The test's own connection to the display named by DISPLAY, with the XTest
// extension checked. ok() is false, and error() says why, when either is missing.
class TestDisplay
{
  public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string &error() const { return error_; }
    Display *get() const { return display_; }
    operator Display *() const { return display_; }
    Window root() const;

  private:
    Display *display_ = nullptr;
    std::string error_;
};

// Waits for the window named name (find_window_named) to exist and be
// viewable; None on timeout.
Window wait_for_window(Display *display, const std::string &name,
                       std::chrono::milliseconds timeout = default_timeout);
bool is_viewable(Display *display, Window window);
// Waits until the window (or one inside it) has the keyboard focus.
bool wait_for_focus(Display *display, Window window,
                    std::chrono::milliseconds timeout = default_timeout);

// Pointer input at a window's client coordinates (x right, y down from its
// top-left corner), through XTest; flushed at once.
void move_pointer(Display *display, Window window, int x, int y);
void press_button(Display *display, unsigned int button);
void release_button(Display *display, unsigned int button);
void click(Display *display, Window window, int x, int y, unsigned int button = 1);

// Keyboard input through XTest to whichever window has the focus.
void key_down(Display *display, unsigned long keysym);
void key_up(Display *display, unsigned long keysym);
// Presses the modifiers in order, taps the key, releases the modifiers.
void tap_key(Display *display, unsigned long keysym, std::vector<unsigned long> modifiers = {});

// Asks a window to close the way a window manager's close box does
// (WM_PROTOCOLS / WM_DELETE_WINDOW).
void send_close_request(Display *display, Window window);

// The colour on screen at a window's client coordinates (XGetImage);
// (-1, -1, -1) when the window cannot be read.
Rgb read_pixel(Display *display, Window window, int x, int y);

} // namespace test_support

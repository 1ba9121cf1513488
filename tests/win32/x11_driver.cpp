// The layer tables' driver on X: real input through XTest from a connection
// of the test's own, as another program (the user's input) sends it.
#include "layer_driver.h"

#include "x_test_support.h"

#include <X11/keysym.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{

test_support::TestDisplay &display()
{
    static test_support::TestDisplay x;
    return x;
}

// The X windows of the windows shown so far.
std::map<HWND, Window> x_windows;
std::vector<std::thread> later;

} // namespace

const char *layer_driver::window_system() { return "X11"; }

std::string layer_driver::prepare() { return display().ok() ? "" : display().error(); }

bool layer_driver::wait_until_shown(HWND hwnd, const char *caption)
{
    test_support::TestDisplay &x = display();
    const Window w = test_support::wait_for_window(x, caption);
    if (w == 0)
        return false;
    x_windows[hwnd] = w;
    // The layer takes the focus when it sees its window mapped.
    return test_support::wait_until([&] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Window focus;
        int revert;
        XGetInputFocus(x, &focus, &revert);
        return focus == w;
    });
}

void layer_driver::button(HWND hwnd, unsigned int button, bool pressed, int x, int y)
{
    test_support::TestDisplay &d = display();
    test_support::move_pointer(d, x_windows[hwnd], x, y);
    if (pressed)
        test_support::press_button(d, button);
    else
        test_support::release_button(d, button);
}

void layer_driver::letter_key(HWND, char letter, bool released)
{
    const unsigned long keysym = XK_a + static_cast<unsigned long>(letter - 'A');
    if (released)
        test_support::key_up(display(), keysym);
    else
        test_support::key_down(display(), keysym);
}

void layer_driver::close_box(HWND hwnd)
{
    test_support::send_close_request(display(), x_windows[hwnd]);
}

void layer_driver::click_later(HWND hwnd, int x, int y, int delay_ms)
{
    const Window w = x_windows[hwnd];
    later.emplace_back([=] {
        // A connection of its own: Xlib's are not shared between threads here.
        test_support::TestDisplay own;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        test_support::click(own, w, x, y);
        XSync(own, False);
    });
}

void layer_driver::settle()
{
    for (std::thread &t : later)
        t.join();
    later.clear();
    XSync(display(), False);
}

bool layer_driver::has_threads() { return true; }

bool layer_driver::input_ends_frame_waits() { return true; }

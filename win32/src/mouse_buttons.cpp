// Button presses and releases to WM_LBUTTONDOWN and its relatives, with
// Win32's delivery rules and double clicks.
#include "mouse_buttons.h"

#include <cstdlib>

namespace
{

// Win32's defaults: GetDoubleClickTime and the SM_CXDOUBLECLK rectangle.
constexpr unsigned long double_click_ms = 500;
constexpr int double_click_slop = 2;

// The down, up and double-click messages of buttons 1 (left), 2 (middle)
// and 3 (right).
bool button_messages(unsigned int button, UINT *down, UINT *up, UINT *double_click)
{
    switch (button) {
    case 1:
        *down = WM_LBUTTONDOWN, *up = WM_LBUTTONUP, *double_click = WM_LBUTTONDBLCLK;
        return true;
    case 2:
        *down = WM_MBUTTONDOWN, *up = WM_MBUTTONUP, *double_click = WM_MBUTTONDBLCLK;
        return true;
    case 3:
        *down = WM_RBUTTONDOWN, *up = WM_RBUTTONUP, *double_click = WM_RBUTTONDBLCLK;
        return true;
    default:
        return false;
    }
}

bool is_double_click(Win32Window &window, unsigned int button, unsigned long time, int x, int y)
{
    if ((window.window_class->wc.style & CS_DBLCLKS) == 0)
        return false;
    bool quick = window.last_press_button == button &&
                 time - window.last_press_time <= double_click_ms &&
                 std::abs(x - window.last_press_x) <= double_click_slop &&
                 std::abs(y - window.last_press_y) <= double_click_slop;
    // A third press starts over.
    window.last_press_button = quick ? 0 : button;
    window.last_press_time = time;
    window.last_press_x = x;
    window.last_press_y = y;
    return quick;
}

} // namespace

// Win32 sends mouse messages to the window under the pointer, unless a
// window has captured the mouse, which the layer never does. The window
// systems instead report to the window presses, releases and motion outside
// it while a button is held (X's implicit grab; the page's releases outside
// the canvas): those outside the client area are not the window's.
bool in_client_area(const Win32Window &window, int x, int y)
{
    return x >= 0 && y >= 0 && x < window.client_width && y < window.client_height;
}

UINT button_message(Win32Window &window, unsigned int button, bool pressed, unsigned long time,
                    int x, int y)
{
    UINT down, up, double_click;
    if (!button_messages(button, &down, &up, &double_click))
        return 0;
    // Only the releases of presses delivered, as Win32 delivers no release
    // of a press it did not.
    const unsigned int bit = 1u << button;
    const bool inside = in_client_area(window, x, y);
    if (pressed) {
        if (!inside)
            return 0;
        window.buttons_down |= bit;
    } else {
        const bool press_delivered = (window.buttons_down & bit) != 0;
        window.buttons_down &= ~bit;
        if (!press_delivered || !inside)
            return 0;
    }
    return !pressed ? up : is_double_click(window, button, time, x, y) ? double_click : down;
}

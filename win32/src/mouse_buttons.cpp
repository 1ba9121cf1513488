// Button presses and releases to WM_LBUTTONDOWN and its relatives, with
// Win32's delivery rules and double clicks.
#include "mouse_buttons.h"

#include <cstdlib>

namespace
{

// Win32's defaults: GetDoubleClickTime and the SM_CXDOUBLECLK rectangle.
constexpr unsigned long double_click_ms = 500;
constexpr int double_click_slop = 2;

struct ButtonMessages {
    UINT down, up, double_click;
};

ButtonMessages messages_of(MouseButton button)
{
    switch (button) {
    case MouseButton::left:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    case MouseButton::middle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    case MouseButton::right:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    }
    return {0, 0, 0};
}

bool is_double_click(Win32Window &window, MouseButton button, unsigned long time, int x, int y)
{
    if ((window.window_class->wc.style & CS_DBLCLKS) == 0)
        return false;
    bool quick = window.last_press_counts && window.last_press_button == button &&
                 time - window.last_press_time <= double_click_ms &&
                 std::abs(x - window.last_press_x) <= double_click_slop &&
                 std::abs(y - window.last_press_y) <= double_click_slop;
    // A third press starts over.
    window.last_press_counts = !quick;
    window.last_press_button = button;
    window.last_press_time = time;
    window.last_press_x = x;
    window.last_press_y = y;
    return quick;
}

} // namespace

// Win32 sends mouse messages to the window under the pointer, unless a
// window has captured the mouse, which the layer never does. The window
// systems instead report to the window presses, releases and motion outside
// it while a button is held (a pointer grab, a page's releases outside the
// window's element): those outside the client area are not the window's.
bool in_client_area(const Win32Window &window, int x, int y)
{
    return x >= 0 && y >= 0 && x < window.client_width && y < window.client_height;
}

UINT button_message(Win32Window &window, MouseButton button, bool pressed, unsigned long time,
                    int x, int y)
{
    const ButtonMessages messages = messages_of(button);
    // Only the releases of presses delivered, as Win32 delivers no release
    // of a press it did not.
    const unsigned int bit = button_bit(button);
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
    if (!pressed)
        return messages.up;
    return is_double_click(window, button, time, x, y) ? messages.double_click : messages.down;
}

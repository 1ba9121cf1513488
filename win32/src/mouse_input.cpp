// Pointer events to WM_MOUSEMOVE, the button messages and WM_MOUSEWHEEL.
#include "input_translation.h"
#include "message_queue.h"

#include <cstdlib>

namespace
{

// Win32's defaults: GetDoubleClickTime and the SM_CXDOUBLECLK rectangle.
constexpr Time double_click_ms = 500;
constexpr int double_click_slop = 2;

// The MK_* flags of an X button and modifier state.
WPARAM mouse_key_flags(unsigned int state)
{
    WPARAM flags = 0;
    flags |= (state & Button1Mask) ? MK_LBUTTON : 0;
    flags |= (state & Button2Mask) ? MK_MBUTTON : 0;
    flags |= (state & Button3Mask) ? MK_RBUTTON : 0;
    flags |= (state & ShiftMask) ? MK_SHIFT : 0;
    flags |= (state & ControlMask) ? MK_CONTROL : 0;
    return flags;
}

unsigned int button_mask(unsigned int button)
{
    switch (button) {
    case Button1:
        return Button1Mask;
    case Button2:
        return Button2Mask;
    case Button3:
        return Button3Mask;
    default:
        return 0;
    }
}

// WM_LBUTTONDOWN and its relatives for X buttons 1 (left), 2 (middle) and
// 3 (right): the down, up and double-click messages.
bool button_messages(unsigned int button, UINT *down, UINT *up, UINT *double_click)
{
    switch (button) {
    case Button1:
        *down = WM_LBUTTONDOWN, *up = WM_LBUTTONUP, *double_click = WM_LBUTTONDBLCLK;
        return true;
    case Button2:
        *down = WM_MBUTTONDOWN, *up = WM_MBUTTONUP, *double_click = WM_MBUTTONDBLCLK;
        return true;
    case Button3:
        *down = WM_RBUTTONDOWN, *up = WM_RBUTTONUP, *double_click = WM_RBUTTONDBLCLK;
        return true;
    default:
        return false;
    }
}

bool is_double_click(Win32Window &window, const XButtonEvent &event)
{
    if ((window.window_class->wc.style & CS_DBLCLKS) == 0)
        return false;
    bool quick = window.last_press_button == event.button &&
                 event.time - window.last_press_time <= double_click_ms &&
                 std::abs(event.x - window.last_press_x) <= double_click_slop &&
                 std::abs(event.y - window.last_press_y) <= double_click_slop;
    // A third press starts over.
    window.last_press_button = quick ? 0 : event.button;
    window.last_press_time = event.time;
    window.last_press_x = event.x;
    window.last_press_y = event.y;
    return quick;
}

// Win32 sends mouse messages to the window under the pointer, unless a
// window has captured the mouse, which the layer never does. X instead grabs
// the pointer for a window while one of its buttons is held (an implicit
// grab), and reports to it presses, releases and motion anywhere on the
// screen: those outside the client area are not the window's.
bool in_client_area(const Win32Window &window, int x, int y)
{
    return x >= 0 && y >= 0 && x < window.client_width && y < window.client_height;
}

// Client coordinates, each as its low 16 bits.
LPARAM client_position(int x, int y) { return MAKELPARAM(x, y); }

} // namespace

void translate_button_event(Win32Window &window, const XButtonEvent &event)
{
    const bool pressed = event.type == ButtonPress;
    const HWND hwnd = handle_of(&window);
    const POINT screen{event.x_root, event.y_root};

    // X reports the wheel as presses of buttons 4 (up) and 5 (down).
    if (event.button == Button4 || event.button == Button5) {
        if (!pressed)
            return;
        short delta = event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
        MSG msg{hwnd,
                WM_MOUSEWHEEL,
                MAKEWPARAM(mouse_key_flags(event.state), delta),
                MAKELPARAM(event.x_root, event.y_root),
                static_cast<DWORD>(event.time),
                screen};
        post_input_message(msg, event.state);
        return;
    }

    UINT down, up, double_click;
    if (!button_messages(event.button, &down, &up, &double_click))
        return;
    const unsigned int bit = 1u << event.button;
    const bool inside = in_client_area(window, event.x, event.y);
    if (pressed) {
        if (!inside)
            return;
        window.buttons_down |= bit;
    } else {
        const bool press_delivered = (window.buttons_down & bit) != 0;
        window.buttons_down &= ~bit;
        if (!press_delivered || !inside)
            return;
    }
    // The X state is the one before the event; the flags are the one after.
    unsigned int state = pressed ? event.state | button_mask(event.button)
                                 : event.state & ~button_mask(event.button);
    UINT message = !pressed ? up : is_double_click(window, event) ? double_click : down;
    MSG msg{hwnd,
            message,
            mouse_key_flags(state),
            client_position(event.x, event.y),
            static_cast<DWORD>(event.time),
            screen};
    post_input_message(msg, event.state);
}

void translate_motion_event(Win32Window &window, const XMotionEvent &event)
{
    if (!in_client_area(window, event.x, event.y))
        return;
    MSG msg{handle_of(&window),
            WM_MOUSEMOVE,
            mouse_key_flags(event.state),
            client_position(event.x, event.y),
            static_cast<DWORD>(event.time),
            {event.x_root, event.y_root}};
    post_mouse_move(msg, event.state);
}

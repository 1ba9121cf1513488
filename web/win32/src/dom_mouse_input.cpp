// DOM pointer events to WM_MOUSEMOVE, the button messages and WM_MOUSEWHEEL.
#include "dom_input.h"
#include "message_queue.h"

#include <cstdlib>

namespace
{

// Win32's defaults: GetDoubleClickTime and the SM_CXDOUBLECLK rectangle.
constexpr unsigned long double_click_ms = 500;
constexpr int double_click_slop = 2;

// The MK_* flags of the buttons down and the modifiers.
WPARAM mouse_key_flags(int buttons, int modifiers)
{
    WPARAM flags = 0;
    flags |= (buttons & 1) ? MK_LBUTTON : 0;
    flags |= (buttons & 2) ? MK_RBUTTON : 0;
    flags |= (buttons & 4) ? MK_MBUTTON : 0;
    flags |= (modifiers & dom_shift) ? MK_SHIFT : 0;
    flags |= (modifiers & dom_control) ? MK_CONTROL : 0;
    return flags;
}

// The down, up and double-click messages of DOM buttons 0 (left), 1
// (middle) and 2 (right).
bool button_messages(int button, UINT *down, UINT *up, UINT *double_click)
{
    switch (button) {
    case 0:
        *down = WM_LBUTTONDOWN, *up = WM_LBUTTONUP, *double_click = WM_LBUTTONDBLCLK;
        return true;
    case 1:
        *down = WM_MBUTTONDOWN, *up = WM_MBUTTONUP, *double_click = WM_MBUTTONDBLCLK;
        return true;
    case 2:
        *down = WM_RBUTTONDOWN, *up = WM_RBUTTONUP, *double_click = WM_RBUTTONDBLCLK;
        return true;
    default:
        return false;
    }
}

bool is_double_click(Win32Window &window, const DomEvent &event)
{
    if ((window.window_class->wc.style & CS_DBLCLKS) == 0)
        return false;
    const unsigned int button = static_cast<unsigned int>(event.button) + 1;
    const unsigned long time = static_cast<unsigned long>(event.time);
    bool quick = window.last_press_button == button &&
                 time - window.last_press_time <= double_click_ms &&
                 std::abs(event.x - window.last_press_x) <= double_click_slop &&
                 std::abs(event.y - window.last_press_y) <= double_click_slop;
    // A third press starts over.
    window.last_press_button = quick ? 0 : button;
    window.last_press_time = time;
    window.last_press_x = event.x;
    window.last_press_y = event.y;
    return quick;
}

} // namespace

void translate_dom_mouse_event(Win32Window &window, const DomEvent &event)
{
    const HWND hwnd = handle_of(&window);
    const POINT screen{window.client_origin.x + event.x, window.client_origin.y + event.y};
    const WPARAM flags = mouse_key_flags(event.buttons, event.modifiers);
    const DWORD time = static_cast<DWORD>(event.time);
    // Client coordinates, each as its low 16 bits.
    const LPARAM client = MAKELPARAM(event.x, event.y);

    switch (event.type) {
    case DomEvent::wheel:
        if (event.wheel_delta != 0) {
            MSG msg{hwnd,
                    WM_MOUSEWHEEL,
                    MAKEWPARAM(flags, static_cast<short>(event.wheel_delta)),
                    MAKELPARAM(screen.x, screen.y),
                    time,
                    screen};
            post_input_message(msg, 0);
        }
        break;
    case DomEvent::mouse_move:
        post_mouse_move(MSG{hwnd, WM_MOUSEMOVE, flags, client, time, screen}, 0);
        break;
    default: {
        UINT down, up, double_click;
        if (!button_messages(event.button, &down, &up, &double_click))
            return;
        const bool pressed = event.type == DomEvent::mouse_down;
        // Only the releases of presses delivered, and inside the client
        // area, as Win32 delivers them to a window without capture. (The
        // page reports releases outside the canvas too.)
        const unsigned int bit = 1u << event.button;
        const bool inside = event.x >= 0 && event.y >= 0 && event.x < window.client_width &&
                            event.y < window.client_height;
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
        UINT message = !pressed ? up : is_double_click(window, event) ? double_click : down;
        post_input_message(MSG{hwnd, message, flags, client, time, screen}, 0);
        break;
    }
    }
}

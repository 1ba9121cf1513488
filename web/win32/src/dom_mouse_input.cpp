// DOM pointer events to WM_MOUSEMOVE, the button messages and WM_MOUSEWHEEL.
#include "dom_input.h"
#include "message_queue.h"
#include "mouse_buttons.h"

namespace
{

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
        // DOM buttons 0, 1 and 2 (left, middle, right) are 1, 2 and 3 here.
        // (The page reports releases outside the canvas too.)
        const unsigned int button = static_cast<unsigned int>(event.button) + 1;
        const bool pressed = event.type == DomEvent::mouse_down;
        const UINT message = button_message(
            window, button, pressed, static_cast<unsigned long>(event.time), event.x, event.y);
        if (message == 0)
            return;
        post_input_message(MSG{hwnd, message, flags, client, time, screen}, 0);
        break;
    }
    }
}

// Pointer events to WM_MOUSEMOVE, the button messages and WM_MOUSEWHEEL.
#include "input_translation.h"
#include "message_queue.h"
#include "mouse_buttons.h"

namespace
{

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

    // X buttons 1, 2 and 3 are the left, middle and right ones.
    UINT message = button_message(window, event.button, pressed, event.time, event.x, event.y);
    if (message == 0)
        return;
    // The X state is the one before the event; the flags are the one after.
    unsigned int state = pressed ? event.state | button_mask(event.button)
                                 : event.state & ~button_mask(event.button);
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

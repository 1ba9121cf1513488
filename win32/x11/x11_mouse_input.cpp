// X pointer events to the input sink: presses and releases of buttons 1 to
// 3, the wheel (buttons 4 and 5) and motion.
#include "input_sink.h"
#include "x11_input.h"

namespace
{

// The pointer's report from an X position and button and modifier state.
PointerReport pointer_report(int x, int y, int x_root, int y_root, Time time, unsigned int state)
{
    return PointerReport{.x = x,
                         .y = y,
                         .screen = POINT{x_root, y_root},
                         .time = static_cast<DWORD>(time),
                         .left = (state & Button1Mask) != 0,
                         .middle = (state & Button2Mask) != 0,
                         .right = (state & Button3Mask) != 0,
                         .shift = (state & ShiftMask) != 0,
                         .control = (state & ControlMask) != 0};
}

// X buttons 1, 2 and 3 are the left, middle and right ones.
bool button_of(unsigned int x_button, MouseButton *button)
{
    switch (x_button) {
    case Button1:
        *button = MouseButton::left;
        return true;
    case Button2:
        *button = MouseButton::middle;
        return true;
    case Button3:
        *button = MouseButton::right;
        return true;
    default:
        return false;
    }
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

} // namespace

void translate_button_event(Win32Window &window, const XButtonEvent &event)
{
    const bool pressed = event.type == ButtonPress;
    // X reports the wheel as presses of buttons 4 (up) and 5 (down).
    if (event.button == Button4 || event.button == Button5) {
        if (pressed)
            report_wheel(window, event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA,
                         pointer_report(event.x, event.y, event.x_root, event.y_root, event.time,
                                        event.state));
        return;
    }
    MouseButton button;
    if (!button_of(event.button, &button))
        return;
    // The X state is the one before the event; the report's is the one after.
    const unsigned int state = pressed ? event.state | button_mask(event.button)
                                       : event.state & ~button_mask(event.button);
    report_button(window, button, pressed,
                  pointer_report(event.x, event.y, event.x_root, event.y_root, event.time, state));
}

void translate_motion_event(Win32Window &window, const XMotionEvent &event)
{
    report_motion(window, pointer_report(event.x, event.y, event.x_root, event.y_root, event.time,
                                         event.state));
}

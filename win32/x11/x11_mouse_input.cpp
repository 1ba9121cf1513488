// X pointer events to the input sink: presses and releases of buttons 1 to
// 3, the wheel (buttons 4 and 5) and motion.
#include "input_sink.h"
#include "x11_input.h"

namespace
{

// The pointer's report from an X position and button and modifier state.
PointerReport pointer_report(int x, int y, int x_root, int y_root, Time time, unsigned int state)
{
    return PointerReport{x,
                         y,
                         POINT{x_root, y_root},
                         static_cast<DWORD>(time),
                         (state & Button1Mask) != 0,
                         (state & Button2Mask) != 0,
                         (state & Button3Mask) != 0,
                         (state & ShiftMask) != 0,
                         (state & ControlMask) != 0};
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
    // The X state is the one before the event; the report's is the one after.
    const unsigned int state = pressed ? event.state | button_mask(event.button)
                                       : event.state & ~button_mask(event.button);
    // X buttons 1, 2 and 3 are the left, middle and right ones.
    report_button(window, event.button, pressed,
                  pointer_report(event.x, event.y, event.x_root, event.y_root, event.time, state));
}

void translate_motion_event(Win32Window &window, const XMotionEvent &event)
{
    report_motion(window, pointer_report(event.x, event.y, event.x_root, event.y_root, event.time,
                                         event.state));
}

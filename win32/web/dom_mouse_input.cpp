// DOM pointer events to the input sink: presses and releases, the wheel
// and motion.
#include "dom_input.h"
#include "input_sink.h"

namespace
{

// DOM buttons 0, 1 and 2 are the left, middle and right ones.
bool button_of(int dom_button, MouseButton *button)
{
    switch (dom_button) {
    case 0:
        *button = MouseButton::left;
        return true;
    case 1:
        *button = MouseButton::middle;
        return true;
    case 2:
        *button = MouseButton::right;
        return true;
    default:
        return false;
    }
}

} // namespace

void translate_dom_mouse_event(Win32Window &window, const DomEvent &event)
{
    // The DOM's buttons bits: 1 left, 2 right, 4 middle.
    const PointerReport p{
        .x = event.x,
        .y = event.y,
        .screen = POINT{window.client_origin.x + event.x, window.client_origin.y + event.y},
        .time = static_cast<DWORD>(event.time),
        .left = (event.buttons & 1) != 0,
        .middle = (event.buttons & 4) != 0,
        .right = (event.buttons & 2) != 0,
        .shift = (event.modifiers & dom_shift) != 0,
        .control = (event.modifiers & dom_control) != 0};
    MouseButton button;
    switch (event.type) {
    case DomEvent::wheel:
        report_wheel(window, event.wheel_delta, p);
        break;
    case DomEvent::mouse_move:
        report_motion(window, p);
        break;
    default:
        // (The page reports releases outside the canvas too.)
        if (button_of(event.button, &button))
            report_button(window, button, event.type == DomEvent::mouse_down, p);
        break;
    }
}

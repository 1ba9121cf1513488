// DOM pointer events to the input sink: presses and releases, the wheel
// and motion.
#include "dom_input.h"
#include "input_sink.h"

void translate_dom_mouse_event(Win32Window &window, const DomEvent &event)
{
    const PointerReport p{event.x,
                          event.y,
                          POINT{window.client_origin.x + event.x, window.client_origin.y + event.y},
                          static_cast<DWORD>(event.time),
                          (event.buttons & 1) != 0,
                          (event.buttons & 4) != 0,
                          (event.buttons & 2) != 0,
                          (event.modifiers & dom_shift) != 0,
                          (event.modifiers & dom_control) != 0};
    switch (event.type) {
    case DomEvent::wheel:
        report_wheel(window, event.wheel_delta, p);
        break;
    case DomEvent::mouse_move:
        report_motion(window, p);
        break;
    default:
        // DOM buttons 0, 1 and 2 (left, middle, right) are 1, 2 and 3 here.
        // (The page reports releases outside the canvas too.)
        report_button(window, static_cast<unsigned int>(event.button) + 1,
                      event.type == DomEvent::mouse_down, p);
        break;
    }
}

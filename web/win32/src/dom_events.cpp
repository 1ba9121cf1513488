// Every DOM event the page queued goes through translate_dom_event: one
// switch that turns it into a message, window state or nothing. Events for
// windows the layer no longer knows are dropped.
#include "dom_input.h"
#include "message_queue.h"
#include "window_system_events.h"

namespace
{

Win32Window *window_of_slot(int slot)
{
    if (slot < 0 || slot >= max_windows)
        return nullptr;
    Win32Window *w = &window_slots()[slot];
    return w->in_use && !w->destroying ? w : nullptr;
}

void translate_dom_event(const DomEvent &event)
{
    if (event.type == DomEvent::focus_lost) {
        forget_pressed_keys();
        return;
    }
    Win32Window *window = window_of_slot(event.slot);
    if (window == nullptr)
        return;
    switch (event.type) {
    case DomEvent::key_down:
    case DomEvent::key_up:
        translate_dom_key_event(*window, event);
        break;
    case DomEvent::mouse_down:
    case DomEvent::mouse_up:
    case DomEvent::mouse_move:
    case DomEvent::wheel:
        translate_dom_mouse_event(*window, event);
        break;
    case DomEvent::close: {
        // The close box, as Win32 delivers it: WM_SYSCOMMAND SC_CLOSE, which
        // the default procedure turns into WM_CLOSE.
        MSG msg{handle_of(window), WM_SYSCOMMAND, SC_CLOSE, 0, tick_count_ms(), {0, 0}};
        post_input_message(msg, 0);
        break;
    }
    default:
        break;
    }
}

} // namespace

void pump_window_system_events()
{
    // Only while their messages fit: the rest wait in the page's queue for
    // the next call, so no input is ever dropped.
    DomEvent event;
    while (input_queue_has_room() && win32_dom_next_event(&event.type))
        translate_dom_event(event);
}

unsigned int tick_count_ms() { return win32_dom_now_ms(); }

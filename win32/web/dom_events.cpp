// Every DOM event the page queued goes through translate_dom_event: one
// switch into the input sink. Events for windows the layer no longer knows
// are dropped.
#include "dom_input.h"
#include "input_sink.h"
#include "message_queue.h"
#include "window_system.h"

#include <emscripten.h>

namespace
{

// The events waiting on the page, a count the page keeps in this memory
// once told where it is: a pump that finds none makes no call out of the
// program (PeekMessageA's before and after every pass of the game's loop).
int waiting_events = 0;
bool counting = false;

void translate_dom_event(const DomEvent &event)
{
    if (event.type == DomEvent::focus_lost) {
        report_focus_lost();
        return;
    }
    Win32Window *window = window_at_index(event.slot);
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
    case DomEvent::close:
        report_close_request(*window);
        break;
    default:
        break;
    }
}

} // namespace

void pump_system_events()
{
    if (!counting) {
        win32_dom_count_events(&waiting_events);
        counting = true;
    }
    DomEvent event;
    while (waiting_events > 0 && input_queue_has_room() && win32_dom_next_event(&event.type))
        translate_dom_event(event);
}

// NOTE: never reached: the page's display paces every presentation itself
// (system_refresh_period gives none), and the program cannot block without
// giving the browser its turn.
bool wait_for_system_events(Nanoseconds, bool) { return false; }

// The page's clock (performance.now()), on which its events are timed too.
Nanoseconds system_clock_now() { return static_cast<Nanoseconds>(emscripten_get_now() * 1e6); }

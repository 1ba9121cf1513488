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

// The events the page queues, written into this memory by the page once
// the first pump has shared it: a pump that finds none makes no call out
// of the program (PeekMessageA's before and after every pass of the game's
// loop), nor does one that takes events from the ring.
DomEventQueue queue = {};
bool shared = false;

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
    if (!shared) {
        win32_dom_share_queue(&queue);
        shared = true;
    }
    while (input_queue_has_room()) {
        if (queue.written == queue.taken &&
            (queue.overflow == 0 || win32_dom_refill_queue() == 0))
            return;
        // Copied out before it is given back to the page.
        const DomEvent event = queue.ring[queue.taken % DomEventQueue::capacity];
        ++queue.taken;
        translate_dom_event(event);
    }
}

// NOTE: never reached: the page's display paces every presentation itself
// (system_refresh_period gives none), and the program cannot block without
// giving the browser its turn.
bool wait_for_system_events(Nanoseconds, bool) { return false; }

// The page's clock (performance.now()), on which its events are timed too.
Nanoseconds system_clock_now() { return static_cast<Nanoseconds>(emscripten_get_now() * 1e6); }

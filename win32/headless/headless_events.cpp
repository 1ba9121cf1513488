// The headless window system's events: what headless.h injects waits in a
// queue of its own, guarded for injection from any thread, with an eventfd
// that wakes a wait for the next frame. Every event goes through
// translate_headless_event, one switch into the input sink; events for
// windows the layer no longer knows are dropped.
#include "headless.h"
#include "input_sink.h"
#include "message_queue.h"
#include "posix_wait.h"
#include "window_system.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <deque>
#include <mutex>

namespace
{

struct HeadlessEvent {
    enum Type { button_event, motion, wheel, key, close, focus_lost, size, exposed } type;
    HWND hwnd;
    unsigned int button;
    bool pressed;
    int x, y; // a position, or a size
    int delta;
    headless::Key key_event;
};

struct EventQueue {
    std::mutex lock;
    std::deque<HeadlessEvent> events;
    int wakeup = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
};

EventQueue &queue()
{
    static EventQueue q;
    return q;
}

void inject(const HeadlessEvent &event)
{
    EventQueue &q = queue();
    {
        std::lock_guard<std::mutex> held(q.lock);
        q.events.push_back(event);
    }
    const eventfd_t one = 1;
    if (q.wakeup >= 0)
        (void)!write(q.wakeup, &one, sizeof one);
}

bool take(HeadlessEvent *event)
{
    EventQueue &q = queue();
    std::lock_guard<std::mutex> held(q.lock);
    if (q.events.empty())
        return false;
    *event = q.events.front();
    q.events.pop_front();
    return true;
}

bool any_waiting()
{
    EventQueue &q = queue();
    std::lock_guard<std::mutex> held(q.lock);
    return !q.events.empty();
}

DWORD event_time() { return tick_count_ms(); }

// Shift and Control as the keys injected so far leave them, for the pointer
// events (a window system reports the modifiers held with each event).
struct Modifiers {
    bool shift = false, control = false;
} held;

PointerReport pointer_at(const Win32Window &w, int x, int y, unsigned int buttons_after)
{
    return PointerReport{x,
                         y,
                         POINT{w.client_origin.x + x, w.client_origin.y + y},
                         event_time(),
                         (buttons_after & (1u << 1)) != 0,
                         (buttons_after & (1u << 2)) != 0,
                         (buttons_after & (1u << 3)) != 0,
                         held.shift,
                         held.control};
}

void translate_headless_event(const HeadlessEvent &e)
{
    if (e.type == HeadlessEvent::focus_lost) {
        held = Modifiers{};
        report_focus_lost();
        return;
    }
    Win32Window *w = window_from_handle(e.hwnd);
    if (w == nullptr || w->destroying)
        return;
    switch (e.type) {
    case HeadlessEvent::button_event: {
        const unsigned int bit = e.button <= 3 ? 1u << e.button : 0;
        const unsigned int after = e.pressed ? w->buttons_down | bit : w->buttons_down & ~bit;
        report_button(*w, e.button, e.pressed, pointer_at(*w, e.x, e.y, after));
        break;
    }
    case HeadlessEvent::motion:
        report_motion(*w, pointer_at(*w, e.x, e.y, w->buttons_down));
        break;
    case HeadlessEvent::wheel:
        report_wheel(*w, e.delta, pointer_at(*w, e.x, e.y, w->buttons_down));
        break;
    case HeadlessEvent::key: {
        const headless::Key &k = e.key_event;
        if (k.vk == VK_SHIFT)
            held.shift = !k.released;
        if (k.vk == VK_CONTROL)
            held.control = !k.released;
        report_key(*w, KeyReport{k.vk, k.scan_code, k.extended, k.released, k.alt, k.control, false,
                                 k.character != 0 ? k.character : no_character, event_time(),
                                 w->client_origin});
        break;
    }
    case HeadlessEvent::close:
        report_close_request(*w);
        break;
    case HeadlessEvent::size:
        report_client_size(*w, e.x, e.y);
        break;
    case HeadlessEvent::exposed:
        report_exposed(*w);
        break;
    default:
        break;
    }
}

} // namespace

void headless::press_button(HWND hwnd, unsigned int button, bool pressed, int x, int y)
{
    inject(HeadlessEvent{HeadlessEvent::button_event, hwnd, button, pressed, x, y, 0, {}});
}

void headless::move_pointer(HWND hwnd, int x, int y)
{
    inject(HeadlessEvent{HeadlessEvent::motion, hwnd, 0, false, x, y, 0, {}});
}

void headless::turn_wheel(HWND hwnd, int delta, int x, int y)
{
    inject(HeadlessEvent{HeadlessEvent::wheel, hwnd, 0, false, x, y, delta, {}});
}

void headless::press_key(HWND hwnd, const Key &key)
{
    inject(HeadlessEvent{HeadlessEvent::key, hwnd, 0, false, 0, 0, 0, key});
}

void headless::request_close(HWND hwnd)
{
    inject(HeadlessEvent{HeadlessEvent::close, hwnd, 0, false, 0, 0, 0, {}});
}

void headless::lose_focus()
{
    inject(HeadlessEvent{HeadlessEvent::focus_lost, nullptr, 0, false, 0, 0, 0, {}});
}

void headless::resize(HWND hwnd, int width, int height)
{
    inject(HeadlessEvent{HeadlessEvent::size, hwnd, 0, false, width, height, 0, {}});
}

void headless::expose(HWND hwnd)
{
    inject(HeadlessEvent{HeadlessEvent::exposed, hwnd, 0, false, 0, 0, 0, {}});
}

void pump_system_events()
{
    EventQueue &q = queue();
    eventfd_t ignored;
    if (q.wakeup >= 0)
        (void)!read(q.wakeup, &ignored, sizeof ignored);
    HeadlessEvent event;
    while (input_queue_has_room() && take(&event))
        translate_headless_event(event);
}

bool wait_for_system_events(Nanoseconds until, bool input_ends_it)
{
    const int wakeup = queue().wakeup;
    return wait_on_descriptor(input_ends_it ? wakeup : -1, until, [&] {
        // A wake-up for events already taken is used up, or the poll would
        // not wait again.
        eventfd_t ignored;
        (void)!read(wakeup, &ignored, sizeof ignored);
        return any_waiting();
    });
}

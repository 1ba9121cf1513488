// The headless window system's events: what headless.h injects waits in a
// queue of its own, guarded for injection from any thread, with an eventfd
// that wakes a wait for the next frame. Every event goes through
// translate_headless_event, one switch into the input sink; events for
// windows the layer no longer knows are dropped.
#include "headless.h"
#include "headless_window.h"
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
    // A time the injector stamped the event with, or none: the moment the
    // layer reads it.
    bool stamped = false;
    DWORD time = 0;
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
} held_modifiers;

// Injected buttons are numbered 1 (left), 2 (middle) and 3 (right).
bool button_of(unsigned int number, MouseButton *button)
{
    switch (number) {
    case 1:
        *button = MouseButton::left;
        return true;
    case 2:
        *button = MouseButton::middle;
        return true;
    case 3:
        *button = MouseButton::right;
        return true;
    default:
        return false;
    }
}

// A pointer event at a client-area position, with the buttons held after it.
PointerReport pointer_at(const Win32Window &w, int x, int y, DWORD time)
{
    const unsigned int held = w.system->held_buttons;
    return PointerReport{.x = x,
                         .y = y,
                         .screen = POINT{w.client_origin.x + x, w.client_origin.y + y},
                         .time = time,
                         .left = (held & button_bit(MouseButton::left)) != 0,
                         .middle = (held & button_bit(MouseButton::middle)) != 0,
                         .right = (held & button_bit(MouseButton::right)) != 0,
                         .shift = held_modifiers.shift,
                         .control = held_modifiers.control};
}

void translate_headless_event(const HeadlessEvent &e)
{
    const DWORD time = e.stamped ? e.time : event_time();
    if (e.type == HeadlessEvent::focus_lost) {
        held_modifiers = Modifiers{};
        report_focus_lost();
        return;
    }
    Win32Window *w = window_from_handle(e.hwnd);
    if (w == nullptr || w->destroying || w->system == nullptr)
        return;
    switch (e.type) {
    case HeadlessEvent::button_event: {
        MouseButton button;
        if (!button_of(e.button, &button))
            break;
        unsigned int &held = w->system->held_buttons;
        held = e.pressed ? held | button_bit(button) : held & ~button_bit(button);
        report_button(*w, button, e.pressed, pointer_at(*w, e.x, e.y, time));
        break;
    }
    case HeadlessEvent::motion:
        report_motion(*w, pointer_at(*w, e.x, e.y, time));
        break;
    case HeadlessEvent::wheel:
        report_wheel(*w, e.delta, pointer_at(*w, e.x, e.y, time));
        break;
    case HeadlessEvent::key: {
        const headless::Key &k = e.key_event;
        if (k.vk == VK_SHIFT)
            held_modifiers.shift = !k.released;
        if (k.vk == VK_CONTROL)
            held_modifiers.control = !k.released;
        report_key(*w, KeyReport{.vk = k.vk,
                                 .scan_code = k.scan_code,
                                 .extended = k.extended,
                                 .released = k.released,
                                 .alt = k.alt,
                                 .control = k.control,
                                 .character = k.character != 0 ? k.character : no_character,
                                 .time = time,
                                 .screen = w->client_origin});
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

void headless::press_button_at(HWND hwnd, unsigned int button, bool pressed, int x, int y,
                               DWORD time)
{
    HeadlessEvent event{HeadlessEvent::button_event, hwnd, button, pressed, x, y, 0, {}};
    event.stamped = true;
    event.time = time;
    inject(event);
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

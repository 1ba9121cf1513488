// The thread's queue, and PostMessageA and PostQuitMessage into it.
#include "message_queue.h"

#include "window_system.h"
#include "window_table.h"

#include <initializer_list>

namespace
{

constexpr int queue_capacity = 1024;

struct QueuedMessage {
    MSG msg;
    unsigned int character;
};

// A first-in first-out ring that can also give up an entry from the middle,
// for filtered retrieval.
struct MessageRing {
    QueuedMessage entries[queue_capacity];
    int head;
    int count;

    QueuedMessage &at(int i) { return entries[(head + i) % queue_capacity]; }

    bool push(const QueuedMessage &m)
    {
        if (count == queue_capacity)
            return false;
        entries[(head + count) % queue_capacity] = m;
        ++count;
        return true;
    }

    void remove_at(int i)
    {
        if (i == 0) {
            head = (head + 1) % queue_capacity;
        } else {
            for (int k = i; k + 1 < count; ++k)
                at(k) = at(k + 1);
        }
        --count;
    }
};

struct MessageQueue {
    MessageRing posted;
    MessageRing input;
    bool quit_requested;
    int quit_code;
    unsigned int key_character;
};

thread_local MessageQueue queue;

struct Filter {
    HWND hwnd;
    UINT first;
    UINT last;

    bool window_matches(HWND h) const
    {
        if (hwnd == nullptr)
            return true;
        if (hwnd == reinterpret_cast<HWND>(-1))
            return h == nullptr;
        return h == hwnd;
    }
    bool message_matches(UINT m) const
    {
        return (first == 0 && last == 0) || (first <= m && m <= last);
    }
    bool matches(const MSG &msg) const
    {
        return window_matches(msg.hwnd) && message_matches(msg.message);
    }
};

bool take_from(MessageRing &ring, const Filter &filter, bool remove, MSG *out,
               unsigned int *character)
{
    for (int i = 0; i < ring.count; ++i) {
        QueuedMessage &m = ring.at(i);
        if (!filter.matches(m.msg))
            continue;
        *out = m.msg;
        if (character != nullptr)
            *character = m.character;
        if (remove)
            ring.remove_at(i);
        return true;
    }
    return false;
}

bool take_paint(const Filter &filter, MSG *out)
{
    if (invalid_window_count() == 0 || !filter.message_matches(WM_PAINT))
        return false;
    Win32Window *slots = window_slots();
    for (int i = 0; i < max_windows; ++i) {
        Win32Window &w = slots[i];
        if (w.in_use && w.invalid && filter.window_matches(handle_of(&w))) {
            *out = MSG{handle_of(&w), WM_PAINT, 0, 0, tick_count_ms(), {0, 0}};
            return true;
        }
    }
    return false;
}

MSG posted_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{hwnd, message, wParam, lParam, tick_count_ms(), {0, 0}};
}

bool is_key_message(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

} // namespace

bool post_input_message(const MSG &msg, unsigned int character)
{
    return queue.input.push(QueuedMessage{msg, character});
}

bool input_queue_has_room() { return queue.input.count < queue_capacity; }

bool post_mouse_move(const MSG &msg)
{
    MessageRing &input = queue.input;
    if (input.count > 0) {
        QueuedMessage &newest = input.at(input.count - 1);
        if (newest.msg.message == WM_MOUSEMOVE && newest.msg.hwnd == msg.hwnd) {
            newest = QueuedMessage{msg, no_character};
            return true;
        }
    }
    return post_input_message(msg);
}

void purge_window_messages(HWND hwnd)
{
    for (MessageRing *ring : {&queue.posted, &queue.input}) {
        for (int i = ring->count - 1; i >= 0; --i) {
            if (ring->at(i).msg.hwnd == hwnd)
                ring->remove_at(i);
        }
    }
}

unsigned int character_of_last_key_message() { return queue.key_character; }

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd != nullptr && window_from_handle(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!queue.posted.push(QueuedMessage{posted_message(hwnd, message, wParam, lParam), 0})) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    return TRUE;
}

void WINAPI PostQuitMessage(int exit_code)
{
    queue.quit_requested = true;
    queue.quit_code = exit_code;
}

bool take_queued_message(MSG &msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    const Filter filter{hwnd, first, last};
    if (take_from(queue.posted, filter, remove, &msg, nullptr))
        return true;
    // WM_QUIT comes out whatever the message range (as documented).
    if (queue.quit_requested && (hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1))) {
        msg = posted_message(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quit_code), 0);
        if (remove)
            queue.quit_requested = false;
        return true;
    }
    unsigned int character = no_character;
    if (take_from(queue.input, filter, remove, &msg, &character)) {
        if (is_key_message(msg.message))
            queue.key_character = character;
        return true;
    }
    return take_paint(filter, &msg);
}

unsigned int tick_count_ms() { return static_cast<unsigned int>(system_clock_now() / 1000000); }

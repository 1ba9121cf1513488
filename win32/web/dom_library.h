// The browser side of the layer (dom_library.js), as the C++ side calls it.
#pragma once

#include <cstddef>

struct DomEventQueue;

extern "C" {
// Puts a window's frame, caption (when caption_height > 0) and client-area
// canvas "#win32-canvas-<slot>" on the page, at page pixels; background is
// the client area's colour until the first frame, 0x00RRGGBB.
void win32_dom_create_window(int slot, const char *title, int x, int y, int width, int height,
                             int client_x, int client_y, int client_width, int client_height,
                             int caption_height, unsigned int background);
// Takes the window off the page and forgets its waiting events.
void win32_dom_destroy_window(int slot);
// From now on the page writes the events it queues into queue (a
// DomEventQueue, which must stay in place), those already waiting first.
void win32_dom_share_queue(DomEventQueue *queue);
// Moves waiting events the ring had no room for into it, oldest first, as
// many as now fit; the number moved.
int win32_dom_refill_queue(void);
// Returns after that many of the browser's animation frames, or when the
// browser has had its turn for 0 (an Asyncify sleep).
void win32_dom_wait_for_frame(int frames);
// Calls pass once, after that many of the browser's animation frames, or
// when the browser has had its turn for 0.
void win32_dom_request_pass(int frames, void (*pass)(void));
// Calls wake once, at the first event the layer queues or page change (the
// page resized, shown again or moved to another pixel ratio, a window's
// canvas resized or its WebGL context restored) from now on.
void win32_dom_wake_on_event(void (*wake)(void));
}

// One DOM event, field for field as dom_library.js writes it.
struct DomEvent {
    enum Type {
        forgotten = 0, // an event of a window taken off the page since
        mouse_down = 1,
        mouse_up = 2,
        mouse_move = 3,
        wheel = 4,
        key_down = 5,
        key_up = 6,
        close = 7,
        focus_lost = 8,
    };
    int type;
    int slot;
    int x, y;      // client-area pixels
    int button;    // the DOM button: 0 left, 1 middle, 2 right
    int buttons;   // the buttons down after the event: 1 left, 2 right, 4 middle
    int modifiers; // dom_shift | dom_control | dom_alt | dom_meta
    int key_code;  // the key's code, which for the keys Win32 knows is its virtual-key code
    int scan_code; // the PC scan code, 0 when unknown
    int extended;  // 1 for an extended key
    int character; // the character the key types (before Control), or 0
    int repeat;    // 1 for an auto-repeated key press
    int time;      // milliseconds since the page started
    int wheel_delta;
};

// The events the page has queued for the program, which the page writes
// straight into the program's memory (dom_library.js, which mirrors this
// layout), so that queueing an event and taking it make no call across:
// a ring the page fills and the program empties, by counts that only grow
// (and wrap), and the number of events waiting on the page because the
// ring was full when they came, which go into the ring in order
// (win32_dom_refill_queue) once the program has taken the rest.
struct DomEventQueue {
    static constexpr unsigned int capacity = 64; // a power of two
    unsigned int written;  // events the page has put into the ring
    unsigned int taken;    // and the program has taken from it
    unsigned int overflow; // events waiting on the page beyond the ring
    DomEvent ring[capacity];
};
// As dom_library.js writes it: int32 fields, the ring after three counts.
static_assert(sizeof(DomEvent) == 14 * sizeof(int), "an event record is 14 int32 fields");
static_assert(offsetof(DomEventQueue, ring) == 3 * sizeof(int), "the ring follows three counts");

constexpr int dom_shift = 1;
constexpr int dom_control = 2;
constexpr int dom_alt = 4;
constexpr int dom_meta = 8;

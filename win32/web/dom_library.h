// The browser side of the layer (dom_library.js), as the C++ side calls it.
#pragma once

extern "C" {
// Puts a window's frame, caption (when caption_height > 0) and client-area
// canvas "#win32-canvas-<slot>" on the page, at page pixels; background is
// the client area's colour until the first frame, 0x00RRGGBB.
void win32_dom_create_window(int slot, const char *title, int x, int y, int width, int height,
                             int client_x, int client_y, int client_width, int client_height,
                             int caption_height, unsigned int background);
// Takes the window off the page and forgets its waiting events.
void win32_dom_destroy_window(int slot);
// Copies the oldest waiting event into out; 0 when none is waiting.
int win32_dom_next_event(int *out);
// Keeps *count equal to the number of waiting events from now on (the page
// writes it in the program's memory); count must stay in place.
void win32_dom_count_events(int *count);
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

constexpr int dom_shift = 1;
constexpr int dom_control = 2;
constexpr int dom_alt = 4;
constexpr int dom_meta = 8;

// The thread's message queue, kept as Win32 keeps it: posted messages apart
// from input, a quit flag, and WM_PAINT made on demand from invalid windows.
// Fixed capacity, so posting and taking never allocate.
#pragma once

#include <windows.h>

// What a key message carries when its key types no character.
constexpr unsigned int no_character = 0xFFFFFFFF;

// Queues an input message (from the keyboard, the mouse or the window
// manager) behind earlier input. character is what a key press types (or
// no_character), kept for TranslateMessage. Returns false when the queue is
// full.
bool post_input_message(const MSG &msg, unsigned int character = no_character);

// Whether one more input message fits. While it does not, the window
// system's events stay in its own queue: no input is ever dropped.
bool input_queue_has_room();

// Replaces the newest queued input message if it is a WM_MOUSEMOVE for the
// same window, as Win32 coalesces pointer motion; else queues it.
bool post_mouse_move(const MSG &msg);

// Drops every queued message for a window that is being destroyed.
void purge_window_messages(HWND hwnd);

// The character the key message most recently taken from the queue types
// (or no_character), for TranslateMessage.
unsigned int character_of_last_key_message();

// Takes the next message for the window (nullptr: any; -1: thread messages
// only) within [first, last] (0, 0: any) into msg, in Win32's retrieval
// order: posted messages, then WM_QUIT once none is posted, then input,
// then WM_PAINT for an invalid window. With remove false it stays queued.
// Returns false when none is waiting.
bool take_queued_message(MSG &msg, HWND hwnd, UINT first, UINT last, bool remove);

// Milliseconds of the window system's monotonic clock, for the time of
// messages that do not come from its events.
unsigned int tick_count_ms();

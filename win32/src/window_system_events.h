// Reading the window system's events (X events, or the browser's DOM events)
// into the message queue.
#pragma once

// Turns waiting events into messages, as many as the input queue has room
// for; does nothing while no display is open.
void pump_window_system_events();

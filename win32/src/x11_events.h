// Reading the X server's events into the message queue.
#pragma once

// Turns waiting X events into messages, as many as the input queue has room
// for; does nothing while no display is open.
void pump_x11_events();

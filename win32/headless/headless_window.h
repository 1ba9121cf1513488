// The headless window system's side of a window.
#pragma once

#include "window_table.h"

struct SystemWindow {
    bool visible;
    char caption[256];
    long background;           // the colour last filled with, or -1
    unsigned int held_buttons; // button_bit of each button held down
};

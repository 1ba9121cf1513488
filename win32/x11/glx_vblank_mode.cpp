/*
 * Clamps a requested swap interval to what the mode parsed from the environment allows.
 */
#include "glx_vblank_mode.h"

#include "window_system.h"

#include <cstdlib>

VblankMode vblank_mode_from(const char *value)
{
    // Exactly one digit from 0 to 3 counts, so "10" gives StartOn; an empty string stops at the
    // second test, before value[1] is read.
    if (value == nullptr || value[0] < '0' || value[0] > '3' || value[1] != '\0')
        return VblankMode::StartOn;
    return static_cast<VblankMode>(value[0] - '0');
}

int effective_swap_interval(int requested, VblankMode mode)
{
    switch (mode) {
    case VblankMode::NeverWait:
        return 0;
    case VblankMode::StartOff:
        return requested < 0 ? 0 : requested;
    case VblankMode::StartOn:
        break;
    case VblankMode::AlwaysWait:
        return requested < 1 ? 1 : requested;
    }
    // With StartOn, -1 becomes 1 but an explicit 0 stays 0.
    return requested < 0 ? 1 : requested;
}

// The process's vblank_mode, read once.
int system_swap_interval(int requested)
{
    static const VblankMode mode = vblank_mode_from(std::getenv("vblank_mode"));
    return effective_swap_interval(requested, mode);
}

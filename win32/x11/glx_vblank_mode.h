// Mesa's vblank_mode environment variable, as its GLX drivers read it: a
// setting of the driver's that overrides the program's swap interval. The
// layer's own frame pacing follows it too, as the driver's waiting would.
#pragma once

// 0 never waits, 1 starts at interval 0, 2 (the default) starts at 1, 3
// always waits at least one refresh.
enum class VblankMode { NeverWait = 0, StartOff = 1, StartOn = 2, AlwaysWait = 3 };

VblankMode vblank_mode_from(const char *value);

// The interval swaps follow: what the program asked for (-1 when it asked
// for nothing), as the mode allows it.
int effective_swap_interval(int requested, VblankMode mode);

// The clock of the window systems that run on a POSIX system (X11, and the
// headless backend): CLOCK_MONOTONIC.
#include "window_system.h"

#include <ctime>

Nanoseconds system_clock_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds{now.tv_sec} * 1000000000 + now.tv_nsec;
}

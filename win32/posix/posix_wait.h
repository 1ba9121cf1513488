// Waiting for a window system's events with a deadline, on POSIX: poll a
// file descriptor (the X connection, the headless backend's eventfd) until
// the deadline on system_clock_now's clock.
#pragma once

#include "window_system.h"

#include <poll.h>

#include <cerrno>
#include <ctime>

// True as soon as events_waiting() answers so (asked before each wait and
// after each wake-up), false at the deadline. With fd -1, only the deadline
// ends it.
template <typename EventsWaiting>
bool wait_on_descriptor(int fd, Nanoseconds until, EventsWaiting events_waiting)
{
    pollfd watched{fd, POLLIN, 0};
    for (;;) {
        if (fd >= 0 && events_waiting())
            return true;
        const Nanoseconds left = until - system_clock_now();
        if (left <= 0)
            return false;
        const timespec timeout{static_cast<time_t>(left / 1000000000),
                               static_cast<long>(left % 1000000000)};
        if (ppoll(&watched, fd >= 0 ? 1 : 0, &timeout, nullptr) < 0 && errno != EINTR)
            return false;
    }
}

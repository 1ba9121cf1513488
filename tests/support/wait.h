// Waiting for something another process or the X server must do: a
// condition polled with a deadline, never a fixed sleep.
#pragma once

#include <chrono>
#include <functional>

namespace test_support
{

using namespace std::chrono_literals;

// How long a test waits for something the X server or another process must do.
constexpr std::chrono::milliseconds default_timeout = 10s;

// Calls condition until it answers true or the timeout passes, pausing
// briefly between calls. Returns the last answer.
bool wait_until(const std::function<bool()> &condition,
                std::chrono::milliseconds timeout = default_timeout);

} // namespace test_support

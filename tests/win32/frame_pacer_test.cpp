// The frame schedule behind SwapBuffers' pacing, fed with made-up swap
// times: waits on the pacer's own clock, missed slots skipped rather than
// caught up with, the driver's own waiting recognised from the frames, and
// input cutting a wait short once per slot; and Mesa's vblank_mode as the X
// backend reads it. No display.
#include <gtest/gtest.h>

#include "frame_pacer.h"
#include "glx_vblank_mode.h"

namespace
{

constexpr Nanoseconds ms = 1000000;
constexpr Nanoseconds period = 16666667; // 60 Hz

// Runs frames that each take `took` from getting control to the swap's
// return, waiting as the pacer says; returns the last frame's wait.
PacedWait run_frames(FramePacer &pacer, Nanoseconds &now, int frames, Nanoseconds took)
{
    PacedWait wait{0, false};
    for (int i = 0; i < frames; ++i) {
        now += took;
        wait = pacer.after_swap(now);
        if (wait.until > now)
            now = wait.until;
        pacer.wait_ended(now, false);
    }
    return wait;
}

TEST(FramePacer, FramesFollowOneAnotherAPeriodApart)
{
    FramePacer pacer;
    pacer.start(1, period, false);
    Nanoseconds now = 1000 * ms;
    Nanoseconds previous = run_frames(pacer, now, 1, 1 * ms).until;
    EXPECT_EQ(previous, now) << "the first frame waits a period";
    for (int i = 0; i < 10; ++i) {
        const PacedWait wait = run_frames(pacer, now, 1, 2 * ms);
        EXPECT_EQ(wait.until - previous, period);
        EXPECT_TRUE(wait.input_ends_it);
        previous = wait.until;
    }
}

TEST(FramePacer, MissedSlotsAreSkippedNotCaughtUpWith)
{
    struct Case {
        const char *what;
        Nanoseconds late; // past the slot the frame was due in
    } cases[] = {
        {"a slow frame", period / 2},
        {"a frame three periods late", 3 * period + 1 * ms},
        {"a ten-second stop (debugger, suspend)", 10000 * ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.start(1, period, false);
        Nanoseconds now = 1000 * ms;
        const Nanoseconds slot = run_frames(pacer, now, 5, 1 * ms).until;
        now = slot + c.late;
        PacedWait wait = pacer.after_swap(now);
        EXPECT_GT(wait.until, now);
        EXPECT_LE(wait.until, now + period) << "waits no more than a period";
        // Then a frame a period, with no burst.
        for (int i = 0; i < 5; ++i) {
            const Nanoseconds previous = wait.until;
            now = previous;
            pacer.wait_ended(now, false);
            wait = run_frames(pacer, now, 1, 1 * ms);
            EXPECT_EQ(wait.until - previous, period);
        }
    }
}

TEST(FramePacer, AClockSteppingBackStartsANewSchedule)
{
    FramePacer pacer;
    pacer.start(1, period, false);
    Nanoseconds now = 1000 * ms;
    run_frames(pacer, now, 5, 1 * ms);
    now -= 500 * ms;
    EXPECT_EQ(pacer.after_swap(now).until, now + period);
}

// Frames that take most of a period by themselves are held back by the
// driver (or by the drawing): the pacer then waits for nothing, so that the
// rate is never halved. Quick frames are the pacer's to wait for.
TEST(FramePacer, TheDriversOwnWaitingIsJudgedFromTheFrames)
{
    struct Case {
        const char *what;
        bool driver_set_to_wait;
        Nanoseconds took;
        bool pacer_waits_at_first;
        bool pacer_waits_after_judging;
    } cases[] = {
        {"no swap control, quick swaps", false, 1 * ms, true, true},
        // Drawing alone takes most of the period, but no driver waits: the
        // pacer still holds the frames to the display's rate.
        {"no swap control, frames taking 70% of a period", false, period * 7 / 10, true, true},
        {"no swap control, yet the driver waits", false, period, true, false},
        {"swap control that waits", true, period, false, false},
        {"swap control that does not wait", true, 1 * ms, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.start(1, period, c.driver_set_to_wait);
        Nanoseconds now = 1000 * ms;
        PacedWait wait = run_frames(pacer, now, 2, c.took);
        EXPECT_EQ(wait.until > 0, c.pacer_waits_at_first);
        wait = run_frames(pacer, now, FramePacer::frames_judged, c.took);
        EXPECT_EQ(wait.until > 0, c.pacer_waits_after_judging);
        EXPECT_EQ(pacer.driver_paces(), !c.pacer_waits_after_judging);
    }
}

TEST(FramePacer, InputCutsAWaitShortOncePerSlot)
{
    FramePacer pacer;
    pacer.start(1, period, false);
    Nanoseconds now = 1000 * ms;
    const PacedWait first = run_frames(pacer, now, 3, 1 * ms);
    // A click during the next wait: the frame showing it follows at once and
    // keeps the slot; its own wait is not cut short again.
    now += 1 * ms;
    const PacedWait waiting = pacer.after_swap(now);
    EXPECT_TRUE(waiting.input_ends_it);
    now += 5 * ms;
    pacer.wait_ended(now, true);
    now += 2 * ms;
    const PacedWait after_input = pacer.after_swap(now);
    EXPECT_EQ(after_input.until, waiting.until);
    EXPECT_EQ(after_input.until, first.until + period);
    EXPECT_FALSE(after_input.input_ends_it);
    now = after_input.until;
    pacer.wait_ended(now, false);
    EXPECT_TRUE(run_frames(pacer, now, 1, 1 * ms).input_ends_it) << "the next slot's wait is";
}

TEST(FramePacer, IntervalZeroNeverWaits)
{
    FramePacer pacer;
    pacer.start(0, 0, false);
    Nanoseconds now = 1000 * ms;
    EXPECT_EQ(run_frames(pacer, now, 40, 1 * ms).until, 0);
}

TEST(SwapInterval, VblankModeAsMesaReadsIt)
{
    struct Case {
        const char *value;
        int unset, zero, two; // the interval in effect when the program asks for none, 0, 2
    } cases[] = {
        {nullptr, 1, 0, 2}, {"2", 1, 0, 2}, {"0", 0, 0, 0}, {"1", 0, 0, 2},
        {"3", 1, 1, 2},     {"", 1, 0, 2},  {"9", 1, 0, 2}, {"00", 1, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        const VblankMode mode = vblank_mode_from(c.value);
        EXPECT_EQ(effective_swap_interval(-1, mode), c.unset);
        EXPECT_EQ(effective_swap_interval(0, mode), c.zero);
        EXPECT_EQ(effective_swap_interval(2, mode), c.two);
    }
}

} // namespace

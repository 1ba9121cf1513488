// The schedule of one window's frames under a swap interval: when a swap
// has returned, how long SwapBuffers waits before the program draws the
// next frame. Pure bookkeeping over the window system's monotonic clock;
// SwapBuffers does the waiting (watching the window system's events, so
// that input cuts it short).
//
// The driver's own swap control may already make swaps wait for the
// display. Whether it does is judged from the frames themselves, a few
// dozen at a time: a frame "takes" the time from the moment the program got
// control back after the last swap to the return of its own swap. When
// most frames take less than three quarters of a period, nothing else is
// holding them back and the pacer waits on its clock; otherwise the driver
// (or the drawing itself) already spends the period, and the pacer waits
// for nothing, so that the rate is never halved.
#pragma once

#include <cstdint>

using Nanoseconds = std::int64_t;

// After a swap: wait until `until` (no wait when it is not in the future);
// input_ends_it says whether an arriving event may cut the wait short.
struct PacedWait {
    Nanoseconds until;
    bool input_ends_it;
};

class FramePacer
{
  public:
    // Frames judged at a time.
    static constexpr int frames_judged = 30;

    // The interval the pacer was last started for; -1 before that.
    int interval() const { return interval_; }
    // Whether there is a schedule to keep at all: not at interval 0, nor
    // where the display paces every presentation itself (no period).
    bool paced() const { return period_ > 0; }
    // Whether the driver is judged to wait for the display itself.
    bool driver_paces() const { return driver_paces_; }

    // Starts afresh for an interval whose frames are due every period
    // (0 for interval 0: no waiting at all). driver_set_to_wait: the
    // driver's own swap control was set to this interval, so the driver is
    // trusted to wait until its frames are judged.
    void start(int interval, Nanoseconds period, bool driver_set_to_wait);

    // The swap returned at now.
    PacedWait after_swap(Nanoseconds now);

    // The wait ended at now; early when input cut it short. Also called,
    // not early, when there was nothing to wait for.
    void wait_ended(Nanoseconds now, bool early);

  private:
    void judge(Nanoseconds took);

    int interval_ = -1;
    Nanoseconds period_ = 0;
    bool driver_paces_ = false;
    Nanoseconds slot_ = 0;        // when the next frame is due; 0 before the first swap
    Nanoseconds cut_slot_ = 0;    // the slot whose wait input already cut short
    Nanoseconds got_control_ = 0; // when the program last got control back; 0 at the start
    int judged_ = 0;
    int quick_ = 0;
};

#include "frame_pacer.h"

void FramePacer::start(int interval, Nanoseconds period, bool driver_set_to_wait)
{
    *this = FramePacer{};
    interval_ = interval;
    period_ = period;
    driver_paces_ = driver_set_to_wait;
}

void FramePacer::judge(Nanoseconds took)
{
    ++judged_;
    if (took < period_ / 4 * 3)
        ++quick_;
    if (judged_ < frames_judged)
        return;
    driver_paces_ = 2 * quick_ < judged_;
    judged_ = 0;
    quick_ = 0;
}

PacedWait FramePacer::after_swap(Nanoseconds now)
{
    if (period_ <= 0)
        return {0, false};
    if (got_control_ != 0)
        judge(now - got_control_);
    if (driver_paces_) {
        slot_ = 0;
        return {0, false};
    }
    if (slot_ == 0 || now < slot_ - period_) {
        // The first paced frame, or the clock stepped back: a new schedule.
        slot_ = now + period_;
    } else if (now >= slot_) {
        // Due slots that have passed (a slow frame, a long pause, a suspend)
        // are skipped, never caught up with: the next slot is the first
        // one still ahead.
        slot_ += ((now - slot_) / period_ + 1) * period_;
    }
    return {slot_, slot_ != cut_slot_};
}

void FramePacer::wait_ended(Nanoseconds now, bool early)
{
    got_control_ = now;
    if (early)
        cut_slot_ = slot_;
}

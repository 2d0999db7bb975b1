#pragma once

#include <chrono>

// How many exhaust particles an engine gives off now: one for every 10 ms of
// wall-clock time since the last emission. The remainder below 10 ms carries
// over; one call never releases more than about 100 ms worth, so time spent
// away from the race (menu, a stalled frame) does not come out as one burst.
// Wall-clock, because processor time counts every thread of a software
// renderer and would run several times too fast.
class ExhaustPacer
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kInterval{10};
    static constexpr std::chrono::milliseconds kMaxSpan{100};

    explicit ExhaustPacer(Clock::time_point start = Clock::now()) : mLast(start) {}

    // Particles per engine to emit at `now` (0 below one interval); the
    // stopwatch moves on by what was released (or up to now when capped).
    int take(Clock::time_point now = Clock::now());
    // Starts counting afresh from `now`.
    void restart(Clock::time_point now = Clock::now()) { mLast = now; }

private:
    Clock::time_point mLast;
};

#pragma once

#include <cstdint>

// A stopwatch over the processor time of the process, in whole milliseconds.
// Sleeping or waiting does not advance it. Call start() before elapsed().
class TorunaTime
{
public:
    // A processor clock in microseconds.
    using Clock = std::int64_t (*)();

    // The process's own processor clock, in microseconds.
    static std::int64_t processorClock();

    explicit TorunaTime(Clock clock = &processorClock);

    void start();
    void restart();

    // Whole milliseconds of processor time since the last start; does not
    // move the start point.
    int elapsed();

private:
    Clock mClock;
    std::int64_t mStart = 0;
    std::int64_t mLast = 0;
};

/*
 * clock() ticks become microseconds, and elapsed() turns their difference into whole milliseconds,
 * truncated toward zero: 2999 µs gives 2.
 */
#include "TorunaTime.h"

#include <ctime>

std::int64_t TorunaTime::processorClock()
{
    return static_cast<std::int64_t>(std::clock()) * 1000000 / CLOCKS_PER_SEC;
}

TorunaTime::TorunaTime(Clock clock) : mClock(clock) {}

void TorunaTime::start()
{
    mStart = mClock();
}

void TorunaTime::restart()
{
    mStart = mClock();
}

int TorunaTime::elapsed()
{
    mLast = mClock();
    return static_cast<int>((mLast - mStart) / 1000.0);
}

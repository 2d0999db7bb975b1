/*
 * Counts whole 10 ms intervals since mLast. For example, 35 ms gives 3 and keeps 5 ms; 250 ms
 * gives 10 and resets.
 */
#include "Renderer/ExhaustPacer.h"

int ExhaustPacer::take(Clock::time_point now)
{
    if (now <= mLast)
        return 0;
    const Clock::duration elapsed = now - mLast;
    if (elapsed > kMaxSpan) {
        mLast = now;
        return static_cast<int>(kMaxSpan / kInterval);
    }
    const auto count = elapsed / kInterval;
    mLast += count * kInterval;
    return static_cast<int>(count);
}

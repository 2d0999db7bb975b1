// The exhaust's emission pace: 10 ms of wall-clock time per particle, the
// rest carried over, at most about 100 ms worth per call.
#include "Renderer/ExhaustPacer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ExhaustPacer, ReleasesOneParticlePerTenMillisecondsAndCapsLongGaps)
{
    const auto start = ExhaustPacer::Clock::time_point{} + 1h;
    ExhaustPacer pacer(start);
    struct Step {
        std::chrono::milliseconds at;
        int expected;
    };
    const Step steps[] = {
        {9ms, 0},     // below one interval: nothing, the time keeps counting
        {16ms, 1},    // 16 ms: one, 6 ms carried
        {25ms, 1},    // 15 ms since the last one counted
        {26ms, 0},
        {61ms, 4},    // 41 ms: four, 1 ms carried
        {61ms, 0},    // no time passed
        {5061ms, 10}, // five seconds in the menu: no more than 100 ms worth
        {5070ms, 0},  // the cap dropped the backlog: 9 ms
        {5071ms, 1},
        {5000ms, 0},  // a clock that steps back releases nothing
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at.count());
        EXPECT_EQ(pacer.take(start + step.at), step.expected);
    }
    pacer.restart(start + 6000ms);
    EXPECT_EQ(pacer.take(start + 6012ms), 1);
}

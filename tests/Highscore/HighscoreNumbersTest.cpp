// The whole numbers a finished run is kept and sent with: truncated toward zero
// and held to the range of their target, whatever float the game had.
#include "Highscore/HighscoreNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

} // namespace

TEST(HighscoreNumbers, FloatsBecomeWholeNumbersWithinTheTablesRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float twoTo63 = std::ldexp(1.0f, 63);
    struct Case {
        float value;
        std::int64_t whole;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1234.9f, 1234},
        {-1234.9f, -1234},
        {0.99f, 0},
        {-0.99f, 0},
        {16777216.0f, 16777216},
        // 2^63, the first float beyond the range; the float below it; -2^63, within it.
        {twoTo63, kMost},
        {std::nextafter(twoTo63, 0.0f), kMost - (std::int64_t(1) << 39) + 1},
        {-twoTo63, kLeast},
        {-1e19f, kLeast},
        {1e30f, kMost},
        {-1e30f, kLeast},
        {inf, kMost},
        {-inf, kLeast},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighscoreNumbers::whole(c.value), c.whole) << c.value;
}

TEST(HighscoreNumbers, TheServiceTakesScoresFromZeroToTheUnsignedTop)
{
    struct Case {
        std::int64_t score;
        std::uint32_t sent;
    };
    const Case cases[] = {{0, 0u},   {12, 12u},         {4294967295, 4294967295u}, {4294967296, 4294967295u},
                          {-1, 0u},  {-5, 0u},          {kMost, 4294967295u},      {kLeast, 0u}};
    for (const Case& c : cases)
        EXPECT_EQ(HighscoreNumbers::forService(c.score), c.sent) << c.score;
}

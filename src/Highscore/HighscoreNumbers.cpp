/*
 * Turns the game's floats and table scores into whole numbers that stay inside the range of their
 * target type.
 */
#include "Highscore/HighscoreNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int64_t HighscoreNumbers::whole(float value)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(value))
        return 0;
    // 2^63 is a float, and every float in [-2^63, 2^63) converts.
    constexpr float kTop = 9223372036854775808.0f;
    // Example: 1e19f gives the int64 maximum, 3.9f gives 3 and -3.9f gives -3.
    if (value >= kTop)
        return Limits::max();
    if (value < -kTop)
        return Limits::min();
    return static_cast<std::int64_t>(value);
}

std::uint32_t HighscoreNumbers::forService(std::int64_t score)
{
    constexpr std::int64_t kTop = std::numeric_limits<std::uint32_t>::max();
    // Example: -5 gives 0 and 5000000000 gives 4294967295.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(score, 0, kTop));
}

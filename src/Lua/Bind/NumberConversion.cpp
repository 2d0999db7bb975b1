/*
 * Turns script numbers into 32-bit integers by wrapping and into float, with infinity on overflow.
 */
#include "Lua/Bind/NumberConversion.h"

#include <cmath>
#include <limits>

namespace Bind {

std::uint32_t NumberConversion::toUnsigned(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double kWrap = 4294967296.0;
    // fmod keeps the sign, so negatives fall in (-2^32, 0] and are shifted up: -1 gives
    // 4294967295.
    double low = std::fmod(std::trunc(value), kWrap);
    if (low < 0.0)
        low += kWrap;
    return static_cast<std::uint32_t>(low);
}

std::int32_t NumberConversion::toInt(double value)
{
    return static_cast<std::int32_t>(toUnsigned(value));
}

float NumberConversion::toFloat(double value)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Out-of-range values become infinity explicitly rather than through the cast.
    if (value > kLargest)
        return std::numeric_limits<float>::infinity();
    if (value < -kLargest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace Bind

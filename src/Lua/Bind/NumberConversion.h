#pragma once

#include <cstdint>

namespace Bind {

// How script numbers become native numbers.
class NumberConversion
{
public:
    // Truncated toward zero and cut to the low 32 bits (two's complement):
    // 3.9 gives 3, -3.9 gives -3, 2^32 + 5 gives 5. Not a number and the
    // infinities give 0.
    static std::int32_t toInt(double value);
    // The same 32 bits read as unsigned: -1 gives 4294967295.
    static std::uint32_t toUnsigned(double value);
    // Narrowed to float; beyond the float range it becomes an infinity.
    static float toFloat(double value);
};

} // namespace Bind

#pragma once

#include <cstdint>

// The whole numbers a finished run is kept and sent with, made from the game's
// floats: the table holds signed 64-bit scores and seconds, the online service
// takes the score as an unsigned 32-bit number. No conversion leaves the range
// of its target.
class HighscoreNumbers
{
public:
    HighscoreNumbers() = delete;

    // Truncated toward zero; beyond the signed 64-bit range the nearer end of
    // it; not a number gives 0.
    static std::int64_t whole(float value);

    // A table score as the service takes it: below 0 gives 0, above 4294967295
    // gives 4294967295.
    static std::uint32_t forService(std::int64_t score);
};

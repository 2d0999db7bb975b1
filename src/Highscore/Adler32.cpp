/*
 * Both sums are reduced after every byte, so each stays below 65521 and b + a cannot overflow 32
 * bits.
 */
#include "Highscore/Adler32.h"

#include <cstdint>
#include <cstdio>

std::string adler32(const std::string& text)
{
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : text) {
        a = (a + static_cast<unsigned char>(c)) % kModulus;
        b = (b + a) % kModulus;
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>((b << 16) | a));
    return digits;
}

#include "Highscore/HighscoreCheck.h"

#include <array>
#include <cstdint>

namespace {

// The constants of the check line. They are part of the file format: changing any
// of them makes every stored table fail its check, so they stay as they are.
constexpr const char* kSaltBefore = "T0rUn4-sAlt:"; // 12 characters
constexpr const char* kSaltAfter = ":h1GhsC0r3s!";  // 12 characters
constexpr std::array<std::uint32_t, 6> kMultipliers{31u, 131u, 1031u, 7919u, 65537u, 2654435761u};
constexpr std::array<std::uint32_t, 6> kAddends{7u, 101u, 4099u, 12289u, 786433u, 40503u};
// Each accumulator is scaled by its own odd factor before it takes the next byte, so
// that the line depends on where each byte stands: a plain sum of the bytes would
// let swapped digits (12000 made 21000) or a name changed by +1 here and -1 there pass.
constexpr std::array<std::uint32_t, 6> kFactors{16777619u, 31u, 1103515245u, 69069u, 2246822519u, 3266489917u};
// Remainders lie in -(kModulus - 1) .. kModulus - 1, so every character lies in
// ')' (41) .. 'w' (119): printable and never white space, as the reader needs.
constexpr std::int32_t kModulus = 40;
constexpr char kBase = 'P';

} // namespace

std::string HighscoreCheck::text(const std::vector<HighscoreRecord>& records)
{
    std::string text = kSaltBefore;
    text += std::to_string(records.size());
    text += ' ';
    for (const HighscoreRecord& record : records) {
        text += record.name;
        text += ' ';
        text += std::to_string(record.seconds);
        text += ' ';
        text += std::to_string(record.score);
        text += ' ';
    }
    text += kSaltAfter;
    return text;
}

std::string HighscoreCheck::of(const std::vector<HighscoreRecord>& records)
{
    // Unsigned arithmetic wraps like 32-bit two's complement without undefined
    // behaviour; the bytes count signed (-128..127).
    std::array<std::uint32_t, 6> accumulators{};
    for (const char c : text(records)) {
        const auto byte = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        for (std::size_t k = 0; k < accumulators.size(); ++k)
            accumulators[k] = accumulators[k] * kFactors[k] + byte * kMultipliers[k] + kAddends[k];
    }
    std::string line;
    for (const std::uint32_t accumulator : accumulators) {
        const auto value = static_cast<std::int32_t>(accumulator); // same bit pattern
        line += static_cast<char>(kBase + value % kModulus);       // remainder towards zero
    }
    return line;
}

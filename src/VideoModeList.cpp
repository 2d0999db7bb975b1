/*
 * Turns the monitor's reported modes into labelled options, finds their largest extent, and checks
 * a stored window size against it before the window opens.
 */
#include "VideoModeList.h"

#include <algorithm>
#include <sstream>

namespace VideoModeList {

namespace {
constexpr std::uint32_t MAX_SIDE = 16384;
constexpr std::uint32_t MAX_BITS = 16;
} // namespace

std::string label(const Resolution& mode)
{
    std::ostringstream out;
    // The colour depth is the sum of the three channels, so 8/8/8 reads 24 Bit.
    out << mode.width << "x" << mode.height << " " << (mode.redBits + mode.greenBits + mode.blueBits)
        << " Bit\n";
    return out.str();
}

std::shared_ptr<Enum<Resolution>> options(const std::vector<Resolution>& modes)
{
    auto list = std::make_shared<Enum<Resolution>>();
    std::vector<Resolution> seen;
    for (const Resolution& mode : modes) {
        // The cap is tested before the repeat check, so the list stops after 200 distinct modes,
        // however many repeats follow.
        if (seen.size() == MAX_MODES)
            break;
        if (std::find(seen.begin(), seen.end(), mode) != seen.end())
            continue;
        seen.push_back(mode);
        list->add(label(mode), mode);
    }
    return list;
}

Resolution largest(const std::vector<Resolution>& modes)
{
    Resolution biggest;
    for (const Resolution& mode : modes) {
        biggest.width = std::max(biggest.width, mode.width);
        biggest.height = std::max(biggest.height, mode.height);
    }
    return biggest;
}

Resolution usable(const Resolution& stored, const Resolution& fallback, const Resolution& largest,
                  std::string& problem)
{
    problem.clear();
    std::ostringstream why;
    // When largest has a zero side, the comparison against the monitor is skipped and only the
    // fixed limits apply.
    const bool known = largest.width > 0 && largest.height > 0;
    if (stored.width == 0 || stored.height == 0 || stored.width > MAX_SIDE ||
        stored.height > MAX_SIDE)
        why << "window size " << stored.width << "x" << stored.height;
    else if (known && (stored.width > largest.width || stored.height > largest.height))
        why << "window size " << stored.width << "x" << stored.height
            << ", larger than the largest display mode " << largest.width << "x" << largest.height;
    else if (stored.redBits > MAX_BITS || stored.greenBits > MAX_BITS || stored.blueBits > MAX_BITS)
        why << "colour bits " << stored.redBits << "/" << stored.greenBits << "/" << stored.blueBits;
    else
        return stored;
    // Example: stored 2560x1440 with largest 1920x1080 returns the fallback and sets problem to
    // "window size 2560x1440, larger than the largest display mode 1920x1080".
    problem = why.str();
    return fallback;
}

} // namespace VideoModeList

#include "Renderer/RenderRandom.h"

#include <random>

namespace {

// The same sequence at every start: what is drawn needs no variety between
// starts, and a picture is easier to compare when its particles repeat.
constexpr std::uint32_t kStartSeed = 20261213u;

std::mt19937& engine()
{
    static std::mt19937 sEngine(kStartSeed);
    return sEngine;
}

} // namespace

std::int32_t RenderRandom::next()
{
    // 32 random bits; the top 31 give the range of rand().
    return static_cast<std::int32_t>(engine()() >> 1);
}

void RenderRandom::seed(std::uint32_t value)
{
    engine().seed(value);
}

/*
 * Steps a 64-bit state by a fixed increment and scrambles it with mix. hash chains mix over its
 * inputs and keeps no state.
 */
#include "Random.h"

#include <cmath>

namespace {
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}

std::uint64_t Random::next()
{
    mState += 0x9e3779b97f4a7c15ULL;
    return mix(mState);
}

double Random::uniform()
{
    // The top 53 bits fill a double's mantissa exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::normal()
{
    double u1 = uniform();
    double u2 = uniform();
    // Keeps the log finite when u1 is 0. Only the cosine half of Box-Muller is used, so each call
    // draws two uniforms.
    if (u1 < 1e-300) u1 = 1e-300;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

std::uint64_t Random::hash(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d)
{
    std::uint64_t h = mix(a + 0x9e3779b97f4a7c15ULL);
    h = mix(h ^ (b + 0x632be59bd9b4e019ULL));
    h = mix(h ^ (c + 0x8cb92ba72f3d8dd7ULL));
    return mix(h ^ (d + 0x4f1bbcdcbfa53e0bULL));
}

double Random::hashUnit(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d)
{
    return static_cast<double>(hash(a, b, c, d) >> 11) * (1.0 / 9007199254740992.0);
}

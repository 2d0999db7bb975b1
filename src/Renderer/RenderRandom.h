#pragma once

#include <cstdint>

// The random numbers of what is drawn: the particles, the camera shake, the
// flicker of the ship's flares, the hue turn and the jitter of the reflection
// steps. A stream of its own, apart from the process-wide rand() that the
// course, the autopilot, the combos and the scripts draw from: how often a
// frame is drawn, and how many exhaust particles the wall clock lets out, must
// not change where a seeded run flies.
//
// Numbers lie in [0, 2^31 - 1], the range of the platform's rand(), so a draw
// scales as one of rand() did. Used from the main thread only.
class RenderRandom
{
public:
    RenderRandom() = delete;

    static std::int32_t next();
    // Starts the stream afresh (tests repeat a sequence with it).
    static void seed(std::uint32_t value);
};

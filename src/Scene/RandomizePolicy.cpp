/*
 * Jitters each control point of a generated track by random offsets whose size grows with the
 * difficulty.
 */
#include "Scene/RandomizePolicy.h"

#include <cstdint>
#include <cstdlib>

int RandomizePolicy::amplitude(int difficulty)
{
    // Difficulty 25 gives 12, 70 or more gives 30, and 0 or 1 gives 0, which leaves the track
    // untouched.
    const int a = difficulty / 2;
    return a > 30 ? 30 : a;
}

void RandomizePolicy::modifyTrack(GeneratorTrack& track, const GeneratorConfiguration& configuration)
{
    const std::int32_t a = amplitude(configuration.mDifficulty);
    if (a == 0)
        return;
    for (auto& point : track.mControlPoints) {
        const std::int32_t r1 = std::rand();
        const std::int32_t r2 = std::rand();
        const std::int32_t r3 = std::rand();
        // Each axis moves by a value in [-a/2, a - 1 - a/2]; for a = 12 that is -6..5. The first
        // draw goes to z and the third to x, so a given seed always yields the same offsets in
        // this order.
        point.position += glm::vec3(static_cast<float>(r3 % a - a / 2), static_cast<float>(r2 % a - a / 2),
                                    static_cast<float>(r1 % a - a / 2));
    }
}

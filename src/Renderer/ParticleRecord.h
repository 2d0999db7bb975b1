#pragma once

#include <cstdint>

// One particle as the GPU particle system keeps it, 40 bytes, the same in the
// emit buffer and in both step buffers: position (w = the emitter's w),
// velocity (w = the life left), the whole lifetime and a random seed.
struct ParticleRecord {
    float position[4];
    float velocity[4];
    float lifetime;
    std::int32_t seed;
};
static_assert(sizeof(ParticleRecord) == 40, "the particle shaders read 40-byte records");

#pragma once
#include <cstdint>

// Gradient noise and cellular noise. Every function can tile: a period of p > 0 on an
// axis makes the noise repeat after p lattice cells on it, so textures wrap without seams.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : mSeed(seed) {}

    // Gradient noise, roughly in [-1, 1].
    float gradient(float x, float y, float z, int px = 0, int py = 0, int pz = 0) const;
    // Sum of octaves of gradient noise; each octave doubles frequency and period.
    float fbm(float x, float y, float z, int octaves, float gain = 0.5f,
              int px = 0, int py = 0, int pz = 0) const;
    // Ridged variant (sharp crests), in about [0, 1].
    float ridged(float x, float y, float z, int octaves, int px = 0, int py = 0, int pz = 0) const;

    // Cellular noise in the plane: distance to the nearest and second nearest feature
    // point (one per cell), with cells repeating after (px, py) when those are > 0.
    void cellular(float x, float y, int px, int py, float& f1, float& f2) const;

private:
    std::uint64_t mSeed;
};

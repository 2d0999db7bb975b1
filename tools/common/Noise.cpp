/*
 * Gives every integer lattice point a hash of the seed and its wrapped coordinates. Gradient noise
 * blends dot products from the eight corners of a cell, fbm and ridged sum octaves of it, and
 * cellular places one feature point per cell. Tiling comes from wrapping coordinates before
 * hashing, since points a period apart then share a hash.
 */
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {
int wrap(int v, int period)
{
    // A period of 0 or less means no tiling. Otherwise this is the true modulus, so -1 with period
    // 4 gives 3.
    if (period <= 0) return v;
    v %= period;
    return v < 0 ? v + period : v;
}

// A cheap lattice hash: noise evaluates it eight times per octave and pixel.
std::uint32_t latticeHash(std::uint64_t seed, int x, int y, int z)
{
    std::uint32_t h = static_cast<std::uint32_t>(seed) ^ static_cast<std::uint32_t>(seed >> 32);
    h ^= static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h = (h ^ (h >> 15)) * 0x846ca68bu;
    return h ^ (h >> 16);
}

// Quintic smoothstep with zero slope and curvature at 0 and 1, so neighbouring cells join
// smoothly; fade(0.5) = 0.5.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Twelve edge directions of a cube, as in classic gradient noise.
const float kGradients[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                 {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                 {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
}

float Noise::gradient(float x, float y, float z, int px, int py, int pz) const
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const int z0 = static_cast<int>(std::floor(z));
    const float fx = x - x0, fy = y - y0, fz = z - z0;
    float corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z corner, so corners 0 to 3 lie at z0 and corners
        // 4 to 7 at z0 + 1.
        const int dx = i & 1, dy = (i >> 1) & 1, dz = (i >> 2) & 1;
        // The offset is added before wrapping: with px = 4 and x = 3.5, the corners are 3 and 0,
        // the same as at x = -0.5.
        const auto h = latticeHash(mSeed, wrap(x0 + dx, px), wrap(y0 + dy, py), wrap(z0 + dz, pz));
        const float* g = kGradients[h % 12];
        // Dot product of the corner's gradient with the offset from that corner, so the result is
        // 0 at each lattice point.
        corner[i] = g[0] * (fx - dx) + g[1] * (fy - dy) + g[2] * (fz - dz);
    }
    const float u = fade(fx), v = fade(fy), w = fade(fz);
    const float a = lerp(lerp(corner[0], corner[1], u), lerp(corner[2], corner[3], u), v);
    const float b = lerp(lerp(corner[4], corner[5], u), lerp(corner[6], corner[7], u), v);
    return lerp(a, b, w);
}

float Noise::fbm(float x, float y, float z, int octaves, float gain, int px, int py, int pz) const
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Frequency and period double together, so the repeat length in input units stays the
        // same. A period of 0 stays 0.
        sum += amplitude * gradient(x, y, z, px, py, pz);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f; y *= 2.0f; z *= 2.0f;
        px *= 2; py *= 2; pz *= 2;
    }
    // Dividing by the sum of amplitudes keeps one octave's range: three octaves at gain 0.5 have
    // weights summing to 1.75.
    return sum / norm;
}

float Noise::ridged(float x, float y, float z, int octaves, int px, int py, int pz) const
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Inverting the absolute value puts crests where the noise crosses zero, and squaring
        // sharpens them.
        const float n = 1.0f - std::fabs(gradient(x, y, z, px, py, pz));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f; y *= 2.0f; z *= 2.0f;
        px *= 2; py *= 2; pz *= 2;
    }
    return sum / norm;
}

void Noise::cellular(float x, float y, int px, int py, float& f1, float& f2) const
{
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    f1 = f2 = 1e9f;
    // Feature points can sit anywhere in their cell, so the second nearest may be two cells away;
    // the search covers a 5x5 block.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // The seed is altered and z fixed, so feature points differ from the gradient lattice.
            // Only the hash uses wrapped cells: point offsets repeat with the period, while
            // distances use the true positions.
            const auto h = latticeHash(mSeed ^ 0x5bd1e995ULL, wrap(gx, px), wrap(gy, py), 7);
            // The low and high 16 bits give the point's offset inside its cell, each in [0, 1).
            const float ox = static_cast<float>((h & 0xffff) / 65536.0);
            const float oy = static_cast<float>(((h >> 16) & 0xffff) / 65536.0);
            const float ddx = gx + ox - x, ddy = gy + oy - y;
            const float d = std::sqrt(ddx * ddx + ddy * ddy);
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
}

#include "Noise.h"
#include "Paint.h"
#include "Textures.h"

#include <algorithm>
#include <cmath>

namespace Textures {

namespace {
using Paint::mix;
using Paint::smoothstep;

// Rock surface over the sphere's texture square: u wraps around, v runs pole to pole.
// Returns the height in [0, 1] and, through `crack`, how deep in a fissure the point lies.
float rockHeight(const Noise& noise, float x, float y, float& crack)
{
    const float base = 0.5f + 0.35f * noise.fbm(x * 8, y * 4, 0.3f, 6, 0.5f, 8, 0);
    float f1, f2;
    noise.cellular(x * 10, y * 5, 10, 0, f1, f2);
    const float bowl = std::max(0.0f, 0.35f - f1) / 0.35f;
    const float rim = std::exp(-std::pow((f1 - 0.38f) / 0.06f, 2.0f));
    crack = std::pow(noise.ridged(x * 6, y * 3, 4.7f, 5, 6, 0), 3.0f);
    const float h = base - 0.25f * bowl * bowl + 0.08f * rim - 0.12f * crack;
    return std::clamp(h, 0.0f, 1.0f);
}

struct Palette {
    glm::vec3 low, high;  // rock colour at low and high ground
    glm::vec3 vein;       // colour in the fissures
    float veinStrength;
};

Palette palette(Textures::RockPalette p)
{
    switch (p) {
    case Textures::RockPalette::Lava: return {{0.08f, 0.06f, 0.06f}, {0.3f, 0.26f, 0.24f}, {1.0f, 0.45f, 0.05f}, 1.4f};
    case Textures::RockPalette::Ice: return {{0.45f, 0.6f, 0.72f}, {0.88f, 0.94f, 1.0f}, {0.3f, 0.85f, 1.0f}, 0.7f};
    case Textures::RockPalette::Crystal: return {{0.16f, 0.1f, 0.24f}, {0.45f, 0.38f, 0.55f}, {0.95f, 0.35f, 1.0f}, 1.2f};
    case Textures::RockPalette::Sand: return {{0.5f, 0.36f, 0.2f}, {0.9f, 0.76f, 0.52f}, {0.6f, 0.4f, 0.2f}, 0.3f};
    case Textures::RockPalette::Dust: return {{0.3f, 0.18f, 0.13f}, {0.68f, 0.5f, 0.38f}, {0.2f, 0.12f, 0.1f}, 0.4f};
    case Textures::RockPalette::Plain: return {{0.22f, 0.21f, 0.2f}, {0.6f, 0.58f, 0.55f}, {0.15f, 0.14f, 0.13f}, 0.3f};
    case Textures::RockPalette::Stone:
    default: return {{0.25f, 0.22f, 0.2f}, {0.66f, 0.62f, 0.56f}, {0.18f, 0.15f, 0.13f}, 0.35f};
    }
}

float stripes(float t, float count, float width)
{
    const float f = t * count - std::floor(t * count + 0.5f);
    return std::exp(-(f * f) / (width * width));
}

// Stargate layout: the lower half tiles around the ring (panels, seams and a band of
// lights); the upper left holds the chevrons, the upper right the strut and hub.
float gateHeight(float x, float y)
{
    if (y > 0.5f) {
        const float v = (1.0f - y) / 0.5f;
        return 1.0f - 0.7f * stripes(x, 8, 0.015f) - 0.5f * stripes(v, 4, 0.03f);
    }
    const float px = x < 0.5f ? x / 0.5f : (x - 0.5f) / 0.5f, py = y / 0.5f;
    const float frame = std::min({px, 1.0f - px, py, 1.0f - py});
    return smoothstep(0.02f, 0.08f, frame);
}
}

Image asteroidDiffuse(std::uint64_t seed, RockPalette which, int size)
{
    const Noise noise(seed);
    const Noise speckle(seed + 1000);
    const Palette p = palette(which);
    Image image(size, size, 3);
    Paint::fill(image, [&](float x, float y) {
        float crack;
        const float h = rockHeight(noise, x, y, crack);
        const float grain = 0.08f * speckle.fbm(x * 64, y * 32, 0.0f, 3, 0.5f, 64, 0);
        glm::vec3 c = mix(p.low, p.high, std::clamp(h * 1.2f - 0.1f + grain, 0.0f, 1.0f));
        c = mix(c, p.vein, std::clamp(crack * p.veinStrength, 0.0f, 1.0f));
        return glm::vec4(glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image asteroidNormal(std::uint64_t seed, int size)
{
    const Noise noise(seed);
    Image height(size, size, 1);
    Paint::fill(height, [&](float x, float y) {
        float crack;
        return glm::vec4(rockHeight(noise, x, y, crack));
    });
    return Paint::normalMap(height, size / 40.0f);
}

Image stargateDiffuse()
{
    const Noise noise(41);
    Image image(512, 512, 3);
    Paint::fill(image, [&](float x, float y) {
        const float grime = 0.05f * noise.fbm(x * 16, y * 16, 0.0f, 4, 0.5f, 16, 16);
        const float h = gateHeight(x, y);
        glm::vec3 metal = glm::vec3(0.42f, 0.44f, 0.5f) * (0.6f + 0.4f * h) - grime;
        if (y > 0.5f) {
            const float v = (1.0f - y) / 0.5f;
            // Lights along the ring: a row of glowing cyan dots between the seams.
            const float lx = x * 32.0f - std::floor(x * 32.0f) - 0.5f;
            const float light = std::exp(-(lx * lx + std::pow((v - 0.5f) * 4.0f, 2.0f)) / 0.02f);
            metal = mix(metal, glm::vec3(0.4f, 0.95f, 1.0f), std::min(1.0f, light * 1.5f));
        } else if (x < 0.5f) {
            // Chevrons: an orange glowing wedge on dark metal.
            const float px = x / 0.5f, py = y / 0.5f;
            const bool wedge = py > 0.25f && py < 0.75f && std::fabs(px - 0.5f) < (0.75f - py) * 0.6f;
            metal = wedge ? glm::vec3(1.0f, 0.55f, 0.12f) : metal * 0.7f;
        } else {
            // Strut and hub: dark metal with a yellow marking.
            const float py = y / 0.5f;
            metal *= 0.75f;
            if (std::fabs(py - 0.5f) < 0.08f) metal = glm::vec3(0.9f, 0.75f, 0.15f);
        }
        return glm::vec4(glm::clamp(metal, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f);
    });
    return image;
}

Image stargateNormal()
{
    Image height(512, 512, 1);
    Paint::fill(height, [](float x, float y) { return glm::vec4(gateHeight(x, y)); });
    return Paint::normalMap(height, 6.0f);
}

}

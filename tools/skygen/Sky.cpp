/*
 * Generates one procedural sky. The constructor picks a galaxy band direction and palette from the
 * sky number, samples the nebula colour on a grid over each cube face and scatters stars biased
 * towards the band. renderFace then reads the grid bilinearly for each pixel, adds every star as a
 * Gaussian spot through splat and softens values above 0.8. Grid and stars are defined over
 * directions, not pixels, so any face size works and faces agree at their edges. All randomness is
 * seeded from the sky number.
 */
#include "Sky.h"

#include "CubeFace.h"
#include "Noise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {
float smoothstep(float e0, float e1, float x)
{
    // Clamped Hermite ramp from 0 at e0 to 1 at e1; e0 and e1 must differ.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Nebula colours of the eight skies: faint, mid and bright gas.
const glm::vec3 kPalettes[8][3] = {
    {{0.05f, 0.08f, 0.35f}, {0.35f, 0.2f, 0.75f}, {0.4f, 0.85f, 1.0f}},   // blue and violet
    {{0.3f, 0.04f, 0.05f}, {0.9f, 0.3f, 0.15f}, {1.0f, 0.8f, 0.5f}},     // red emission
    {{0.02f, 0.2f, 0.18f}, {0.1f, 0.6f, 0.45f}, {0.7f, 1.0f, 0.8f}},     // green and teal
    {{0.25f, 0.03f, 0.25f}, {0.85f, 0.25f, 0.65f}, {0.6f, 0.7f, 1.0f}},  // magenta and blue
    {{0.05f, 0.07f, 0.25f}, {0.8f, 0.5f, 0.15f}, {1.0f, 0.9f, 0.6f}},    // amber on deep blue
    {{0.02f, 0.12f, 0.25f}, {0.2f, 0.6f, 0.85f}, {0.85f, 1.0f, 1.0f}},   // ice
    {{0.18f, 0.02f, 0.2f}, {0.65f, 0.1f, 0.3f}, {0.95f, 0.5f, 0.9f}},    // purple and crimson
    {{0.1f, 0.05f, 0.3f}, {0.9f, 0.3f, 0.5f}, {1.0f, 0.7f, 0.3f}},       // dusk
};
}

Sky::Sky(int number) : mNumber(number)
{
    // All later draws come from this generator in a fixed order, so moving or adding a draw
    // changes every star drawn after it.
    Random random(0x5c1e5 + static_cast<std::uint64_t>(number) * 7919);
    // Normally distributed components give a direction with no preferred axis; the band is the
    // great circle perpendicular to it.
    mBandNormal = glm::normalize(glm::vec3(random.normal(), random.normal(), random.normal()));
    for (int i = 0; i < 3; ++i) mColours[i] = kPalettes[number % 8][i];

    mGrid.resize(6 * kGrid * kGrid);
    for (int face = 0; face < 6; ++face)
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                // i = 0 lands on sc = -1 and i = kGrid - 1 on sc = 1, so neighbouring faces sample
                // the same directions along their shared edge.
                const float sc = 2.0f * i / (kGrid - 1) - 1.0f, tc = 2.0f * j / (kGrid - 1) - 1.0f;
                mGrid[(face * kGrid + j) * kGrid + i] = nebula(glm::normalize(CubeFace::direction(face, sc, tc)));
            }

    // Stars crowd towards the band of the sky's galaxy; a few bright ones get a halo.
    const int count = 14000;
    while (static_cast<int>(mStars.size()) < count) {
        const glm::vec3 d = glm::normalize(glm::vec3(random.normal(), random.normal(), random.normal()));
        const float band = std::exp(-std::pow(glm::dot(d, mBandNormal), 2.0f) / 0.05f);
        // Rejection sampling: a candidate survives with probability 0.3 + 0.7 times band, so the
        // band is about three times as dense in stars as the rest. At dot = 0.3, band is
        // exp(-1.8), about 0.17.
        if (random.uniform() > 0.3 + 0.7 * band) continue;
        const float t = static_cast<float>(random.uniform());
        const glm::vec3 colour = t < 0.5f ? glm::mix(glm::vec3(1.0f, 0.75f, 0.55f), glm::vec3(1.0f), t * 2.0f)
                                          : glm::mix(glm::vec3(1.0f), glm::vec3(0.7f, 0.82f, 1.0f), t * 2.0f - 1.0f);
        // The seventh power keeps most stars faint: u = 0.5 gives about 0.13, u = 0.9 about 0.55.
        const float brightness = 0.12f + 0.9f * static_cast<float>(std::pow(random.uniform(), 7.0));
        mStars.push_back({d, colour, brightness, false});
    }
    // The 14 halo stars skip the band test and get brightness between 1.2 and 2.2.
    for (int i = 0; i < 14; ++i) {
        const glm::vec3 d = glm::normalize(glm::vec3(random.normal(), random.normal(), random.normal()));
        mStars.push_back({d, glm::vec3(0.9f, 0.95f, 1.0f), static_cast<float>(random.range(1.2, 2.2)), true});
    }
}

glm::vec3 Sky::nebula(glm::vec3 d) const
{
    const Noise noise(static_cast<std::uint64_t>(mNumber) * 131 + 17);
    const float f = 1.25f;
    const glm::vec3 p = d * f;
    const glm::vec3 warp(noise.fbm(p.x + 3.1f, p.y, p.z, 3), noise.fbm(p.x, p.y + 7.7f, p.z, 3),
                         noise.fbm(p.x, p.y, p.z + 1.3f, 3));
    // Domain warp: shifting the point by three separate fbm values bends the gas into swirls
    // before the main fields are read.
    const glm::vec3 q = p + warp * 1.2f;
    const float gas = 0.5f + 0.5f * noise.fbm(q.x, q.y, q.z, 6, 0.55f);
    const float heat = 0.5f + 0.5f * noise.fbm(q.x * 1.7f + 11.0f, q.y * 1.7f, q.z * 1.7f, 4);
    const float dust = noise.ridged(q.x * 2.2f, q.y * 2.2f + 5.0f, q.z * 2.2f, 4);
    const float band = std::exp(-std::pow(glm::dot(d, mBandNormal), 2.0f) / 0.12f);

    // Gas below 0.33 leaves no nebula; the band lifts the density factor from 0.45 off it to 1.35
    // on it.
    const float density = std::pow(smoothstep(0.33f, 0.82f, gas), 1.5f) * (0.45f + 0.9f * band);
    glm::vec3 c = glm::mix(mColours[0], mColours[1], smoothstep(0.3f, 0.7f, heat)) * density * 1.2f;
    c += mColours[2] * std::pow(smoothstep(0.55f, 0.92f, gas), 2.5f) * smoothstep(0.4f, 0.8f, heat) * 0.85f * (0.5f + band);
    c *= 1.0f - 0.55f * smoothstep(0.55f, 0.9f, dust);
    // A faint glow along the galaxy's band, and the blackness of space elsewhere.
    c += glm::vec3(0.05f, 0.05f, 0.07f) * band + glm::vec3(0.004f, 0.004f, 0.01f);
    return c;
}

glm::vec3 Sky::nebulaAt(int face, float sc, float tc) const
{
    // Clamping just below kGrid - 1 keeps x0 + 1 inside the row: sc = 1 gives gx = 256, clamped to
    // 255.999, so x0 = 255 and fx is almost 1.
    const float gx = std::clamp((sc + 1.0f) * 0.5f * (kGrid - 1), 0.0f, kGrid - 1.001f);
    const float gy = std::clamp((tc + 1.0f) * 0.5f * (kGrid - 1), 0.0f, kGrid - 1.001f);
    const int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
    const float fx = gx - x0, fy = gy - y0;
    const glm::vec3* row0 = &mGrid[(face * kGrid + y0) * kGrid];
    const glm::vec3* row1 = row0 + kGrid;
    return glm::mix(glm::mix(row0[x0], row0[x0 + 1], fx), glm::mix(row1[x0], row1[x0 + 1], fx), fy);
}

void Sky::splat(Image& image, int face, const Star& star) const
{
    const int size = image.width();
    float sc, tc;
    if (!CubeFace::project(face, star.direction, sc, tc)) return;
    const float scale = std::sqrt(size / 512.0f);
    const float sigma = (star.halo ? 0.9f : 0.42f + 0.3f * star.brightness) * scale;
    // Widths are in pixels and grow with face size, sigma by the square root and the halo by the
    // power 1.5; at size 2048 the scale is 2 and haloSigma is 40.
    const float haloSigma = 5.0f * scale * (size / 512.0f);
    const float reach = 3.0f * (star.halo ? haloSigma : sigma) + 1.0f;
    const float cx = CubeFace::columnOfSc(sc, size), cy = CubeFace::rowOfTc(tc, size);
    // project can give coordinates just past the face, so a star centred beyond an edge still
    // spreads onto this face and its spot is not cut at the seam.
    if (cx < -reach || cy < -reach || cx > size + reach || cy > size + reach) return;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(size - 1, static_cast<int>(cx + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(size - 1, static_cast<int>(cy + reach) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            float v = star.brightness * std::exp(-r2 / (2.0f * sigma * sigma));
            if (star.halo) v += 0.12f * std::exp(-r2 / (2.0f * haloSigma * haloSigma));
            for (int c = 0; c < 3; ++c) image.at(x, y, c) += star.colour[c] * v;
        }
}

Image Sky::renderFace(int face, int size) const
{
    Image image(size, size, 3);
    for (int y = 0; y < size; ++y) {
        const float tc = CubeFace::tcOfRow(static_cast<float>(y), size);
        for (int x = 0; x < size; ++x) {
            const glm::vec3 c = nebulaAt(face, CubeFace::scOfColumn(static_cast<float>(x), size), tc);
            image.set(x, y, c.r, c.g, c.b);
        }
    }
    for (const Star& star : mStars) splat(image, face, star);
    // Soft shoulder instead of hard clipping for the brightest stars.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                float& v = image.at(x, y, c);
                // Values above 0.8 approach 1.0 without reaching it: 1.0 becomes about 0.93.
                if (v > 0.8f) v = 0.8f + 0.2f * (1.0f - std::exp(-(v - 0.8f) / 0.2f));
            }
    return image;
}

#include "Renderer/EntityLevelOfDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

float EntityLevelOfDetail::relativeDistance(float distance, float collisionRadius, float xScale)
{
    const float size = collisionRadius * xScale;
    if (size == 0.0f)
        return std::numeric_limits<float>::infinity();
    return distance / std::sqrt(size);
}

EntityLevelOfDetail EntityLevelOfDetail::choose(float r, bool threeLevels)
{
    EntityLevelOfDetail lod;
    if (r > kCullDistance) {
        lod.culled = true;
        return lod;
    }
    const auto band = [&](int drawn, int fadedIn, float from, float width) {
        lod.drawn = drawn;
        lod.fadedIn = fadedIn;
        lod.fading = true;
        lod.fade = (r - from) / width;
    };
    // Every comparison below fails for NaN, which so ends up with the low or
    // only model and no fade.
    // The low model is also the only one of a one-model type.
    if (r > 250.0f) {
        band(kLow, kNone, 250.0f, 50.0f);
        return lod;
    }
    lod.drawn = kLow;
    if (!threeLevels)
        return lod;
    if (r <= 27.5f)
        lod.drawn = kHigh;
    else if (r < 30.0f)
        band(kHigh, kMedium, 27.5f, 2.5f);
    else if (r <= 70.0f)
        lod.drawn = kMedium;
    else if (r < 75.0f)
        band(kMedium, kLow, 70.0f, 5.0f);
    return lod;
}

float EntityLevelOfDetail::outgoingAlpha() const
{
    return std::clamp(2.0f - 2.0f * fade, 0.0f, 1.0f);
}

float EntityLevelOfDetail::incomingAlpha() const
{
    return std::clamp(2.0f * fade, 0.0f, 1.0f);
}

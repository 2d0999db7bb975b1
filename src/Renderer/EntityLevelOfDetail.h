#pragma once

// Which model of a world object to draw at a camera distance, and how the
// change of model (or the far clip) is hidden by a cross-fade.
//
// The distance is taken relative to the object's size, r = distance /
// sqrt(collision radius x x-scale), so big objects keep their detail farther
// away. An object of three models (low, medium, high) shows the high one up to
// r 27.5, fades to medium until 30, shows medium to 70, fades to low until 75
// and shows low from there; every object fades out over r 250 to 300 and is
// culled beyond. An object of one model shows it up to 250.
struct EntityLevelOfDetail
{
    // Model slots of an entity type (a one-model type keeps its model in the
    // low slot); kNone is "no model".
    static constexpr int kLow = 0;
    static constexpr int kMedium = 1;
    static constexpr int kHigh = 2;
    static constexpr int kNone = -1;

    static constexpr float kCullDistance = 300.0f;

    bool culled = false;
    int drawn = kNone;   // the model drawn (the outgoing one while fading)
    int fadedIn = kNone; // the incoming model while fading, else kNone
    bool fading = false;
    float fade = 0.0f;   // 0 at the start of a fading band, 1 at its end

    // r for a distance; a radius or scale of 0 gives infinity (culled), a
    // negative product NaN (drawn with the low or only model, without fade).
    static float relativeDistance(float distance, float collisionRadius, float xScale);

    static EntityLevelOfDetail choose(float relativeDistance, bool threeLevels);

    // The constant alpha of the outgoing model: opaque over the first half of
    // the fade, then falling to 0.
    float outgoingAlpha() const;
    // The constant alpha of the incoming model: rising to 1 over the first half.
    float incomingAlpha() const;
};

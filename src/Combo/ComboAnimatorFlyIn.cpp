/*
 * Builds a cubic flight curve: the start twice, two random points around the midpoint with falling
 * scale, and the end twice at the end scale.
 */
#include "Combo/ComboAnimatorFlyIn.h"

#include <cstdlib>
#include <vector>

namespace {

// rand() as float, scaled in double precision, back to float.
float spread(float range, float offset)
{
    const float r = static_cast<float>(std::rand());
    // For rand() from 0 to 2147483647 the result runs from offset to offset plus range; for dz
    // that is -60 to -30.
    return static_cast<float>(static_cast<double>(r) * range / 2147483647.0 + offset);
}

} // namespace

ComboAnimatorFlyIn::ComboAnimatorFlyIn(Entity* entity, const glm::vec3& start, const glm::vec3& end, float duration)
    : ComboAnimator(entity, duration)
{
    const glm::vec3 middle = (start + end) / 2.0f;
    std::vector<Curve::ControlPoint> points{point(start, 1.0f), point(start, 1.0f)};
    for (int i = 0; i < 2; ++i) {
        // Drawn in the order z, y, x.
        const float dz = spread(30.0f, -60.0f);
        const float dy = spread(25.0f, 10.0f);
        const float dx = spread(80.0f, -40.0f);
        // Scales: i 0 gives about 0.783, i 1 about 0.567.
        const float scale = 1.0f - 0.65f * static_cast<float>(i + 1) / 3.0f;
        points.push_back(point(middle + glm::vec3(dx, dy, dz), scale));
    }
    points.push_back(point(end, kEndScale));
    points.push_back(point(end, kEndScale));
    mCurve = Curve(std::move(points), 3);
}

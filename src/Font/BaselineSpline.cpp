/*
 * Builds a seven-channel cubic curve (position, up, height) from the control points, measures its
 * length, and turns two curve samples into a glyph patch. update() must run after the control
 * points change, because getSurfacePatchRelative and sideAt read mCurve as update() left it. Each
 * patch end takes its position, height and derivative from the curve, and an up vector rebuilt
 * perpendicular to the tangent from the side vector.
 */
#include "Font/BaselineSpline.h"

namespace {

// A zero-length vector comes back as zero instead of being divided by zero.
glm::vec3 unitOr0(glm::vec3 v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

} // namespace

void BaselineSpline::update()
{
    std::vector<Kit::Scene::NURBSControlPoint<7u>> points;
    for (const BaselineLinearControlPoint& c : mControlPoints)
        points.emplace_back(std::array<float, 7>{c.position.x, c.position.y, c.position.z, c.up.x, c.up.y, c.up.z,
                                                 c.height});
    // The length is reset before the empty check, so a curve with no pieces reports length 0.
    mCurve = Kit::Scene::NURBSCurve<7u>(std::move(points), 3);
    mLength = 0.0f;
    if (mCurve.empty())
        return;
    auto positionAt = [&](float t) {
        const auto p = mCurve.sampleLeadingAt<3>(t);
        return glm::vec3(p[0], p[1], p[2]);
    };
    glm::vec3 previous = positionAt(0.0f);
    // Sums the chords between 1001 evenly spaced parameter samples, which never exceeds the true
    // arc length.
    for (int j = 1; j <= 1000; ++j) {
        const glm::vec3 current = positionAt(float(j) / 1000.0f);
        mLength += glm::length(current - previous);
        previous = current;
    }
}

glm::vec3 BaselineSpline::sideAt(float t) const
{
    // samples[0] is read as the point and samples[1] as the first derivative; without a derivative
    // there is no side.
    const auto samples = mCurve.sampleAt(t, 1);
    if (samples.size() < 2)
        return glm::vec3(0.0f);
    const auto& s = samples[0];
    const glm::vec3 direction = unitOr0(glm::vec3(samples[1][0], samples[1][1], samples[1][2]));
    const glm::vec3 side = glm::cross(direction, glm::vec3(s[3], s[4], s[5]));
    return glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0.0f);
}

BaselineSurfacePatch BaselineSpline::getSurfacePatchRelative(float u, float w) const
{
    struct End
    {
        glm::vec3 p, up, d;
        float h;
    };
    auto endAt = [&](float t) {
        const auto samples = mCurve.sampleAt(t, 1);
        const auto& s = samples[0];
        End e;
        e.p = glm::vec3(s[0], s[1], s[2]);
        e.h = s[6];
        e.d = samples.size() > 1 ? glm::vec3(samples[1][0], samples[1][1], samples[1][2]) : glm::vec3(0.0f);
        glm::vec3 side = sideAt(t);
        // Where the up vector runs along the curve it gives no side; the
        // curve's side just before or after that point stands in for it.
        for (float step : {1e-3f, 1e-2f, 1e-1f}) {
            if (side != glm::vec3(0.0f))
                break;
            side = sideAt(t + step);
            if (side == glm::vec3(0.0f))
                side = sideAt(t - step);
        }
        // side x tangent keeps the part of the control points' up that is perpendicular to the
        // curve, pointing the same way.
        e.up = unitOr0(glm::cross(side, unitOr0(e.d)));
        // The derivative is per whole-curve parameter and the strip covers w of it, so it is
        // scaled only after up is built from its direction.
        e.d *= w; // the derivative along the strip
        return e;
    };
    const End a = endAt(u);
    const End b = endAt(u + w);
    return makePatch(a.p, a.h, a.up, a.d, b.p, b.h, b.up, b.d);
}

#pragma once

#include "Font/Baseline.h"
#include "Font/BaselineLinearControlPoint.h"

#include "Kit/Scene/NURBSCurve.h"

#include <vector>

// A cubic B-spline baseline through control points that carry position, up
// direction and height. The owner appends at least four control points and
// calls update() before asking for patches; parameters beyond [0, 1]
// continue the end pieces of the curve. The up vector of a patch is the
// control points' up made perpendicular to the curve; where the given up runs
// along the curve, the perpendicular of the neighbouring curve is taken.
class BaselineSpline : public Baseline
{
public:
    BaselineSpline() = default;

    BaselineSurfacePatch getSurfacePatchRelative(float u, float w) const override;
    // Builds the curve from the control points and measures its length (a
    // polyline of 1000 segments).
    void update() override;

    // The unit side vector (direction x up) at a parameter; zero where the up
    // vector runs along the curve.
    glm::vec3 sideAt(float t) const;

    std::vector<BaselineLinearControlPoint> mControlPoints;
    Kit::Scene::NURBSCurve<7u> mCurve;
};

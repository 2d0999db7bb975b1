#pragma once

#include <array>

namespace Kit::Scene {

// One control point of an N-dimensional NURBS curve: N values and a weight.
// With weight 1 everywhere the curve is an ordinary B-spline.
template <unsigned int N>
struct NURBSControlPoint
{
    std::array<float, N> data{};
    float weight = 1.0f;

    NURBSControlPoint() = default;
    NURBSControlPoint(const std::array<float, N>& values, float w = 1.0f) : data(values), weight(w) {}

    float& operator[](unsigned int i) { return data[i]; }
    float operator[](unsigned int i) const { return data[i]; }
};

} // namespace Kit::Scene

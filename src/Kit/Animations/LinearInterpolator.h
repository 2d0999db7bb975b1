#pragma once

namespace Kit::Animations {

// Interpolates values of T along a straight line: start + e · difference.
// T needs T - T, T + T and T * float.
template <typename T>
struct LinearInterpolator {
    static T difference(const T& start, const T& end) { return end - start; }
    static T interpolate(const T& start, const T& difference, float e) { return start + difference * e; }
};

} // namespace Kit::Animations

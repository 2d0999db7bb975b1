#pragma once

#include "CapturedStdout.h"

#include <glm/glm.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace WorldTest {

using TestSupport::CapturedStdout;

// Control values of a straight line: the given number of points evenly from a to b,
// each with the same up.
inline std::vector<float> straight(const glm::vec3& a, const glm::vec3& b, int points = 2,
                                   const glm::vec3& up = glm::vec3(0, 1, 0))
{
    std::vector<float> values;
    for (int i = 0; i < points; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(points - 1));
        values.insert(values.end(), {p.x, p.y, p.z, up.x, up.y, up.z});
    }
    return values;
}

// A winding course: a climbing, turning curve with a rolling up vector.
inline std::vector<float> winding(int points = 8)
{
    std::vector<float> values;
    for (int i = 0; i < points; ++i) {
        const float a = static_cast<float>(i) * 0.8f;
        values.insert(values.end(), {40.0f * std::sin(a), 5.0f * static_cast<float>(i), 40.0f * std::cos(a),
                                     std::sin(a * 0.5f), 1.0f, 0.3f});
    }
    return values;
}

inline std::vector<unsigned int> colours(unsigned int n)
{
    std::vector<unsigned int> c;
    for (unsigned int i = 0; i < n; ++i)
        c.push_back(i % 6);
    return c;
}

inline float maxDifference(const glm::mat4& a, const glm::mat4& b)
{
    float d = 0.0f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            d = std::max(d, std::fabs(a[c][r] - b[c][r]));
    return d;
}

} // namespace WorldTest

/*
 * Replaces a track's control points with a denser list: between each pair it inserts seven evenly
 * spaced points whose ups turn a further quarter turn about that pair's direction each step. The
 * second point of each pair keeps its own up and starts the next run.
 */
#include "Scene/TwistPolicy.h"

#include "Kit/Utils/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

void TwistPolicy::modifyTrack(GeneratorTrack& track, const GeneratorConfiguration&)
{
    const auto& points = track.mControlPoints;
    if (points.size() < 2)
        return;
    std::vector<GeneratorTrack::ControlPoint> twisted;
    // Eight entries per point cover the seven inserted points and the run's end point.
    twisted.reserve(points.size() * 8);
    twisted.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const auto& p = points[i];
        const auto& q = points[i + 1];
        const glm::vec3 v = q.position - p.position;
        const float length = glm::length(v);
        // A zero or NaN length would divide by zero; the second point is then not appended, so of
        // two coincident points only the first remains.
        if (!(length > 0.0f)) {
            Kit::Utils::warning() << "TwistPolicy: two control points lie on each other; not twisting between them"
                                  << std::endl;
            continue;
        }
        const glm::vec3 dir = v / length;
        for (int j = 1; j <= 7; ++j) {
            // The turns run 90 degrees at j = 1, 180 at j = 4 and 270 at j = 7; positions step by
            // length / 8, so a length of 80 gives steps of 10.
            const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * static_cast<float>(j)), dir);
            // w = 0 makes the matrix act on the up as a direction, without translation.
            const glm::vec3 up = glm::normalize(glm::vec3(turn * glm::vec4(p.up, 0.0f)));
            twisted.push_back({p.position + dir * (static_cast<float>(j) * length / 8.0f), up});
        }
        // Each point ends one run and starts the next, so it is listed once.
        twisted.push_back(q);
    }
    track.mControlPoints = std::move(twisted);
}

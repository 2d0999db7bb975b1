/*
 * Lays out a shuffle section between two points as a chain of tracks, appended in this order: a
 * full-width entry track, one single-lane crossing track per lane, then a full-width exit track.
 * Entry lane i feeds crossing track i, which leads into exit lane perm[i], so the lanes come out
 * in a random order drawn with rand().
 */
#include "Scene/ShufflePolicy.h"

#include "Scene/TrackTypes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

void ShufflePolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                   GeneratorTrackList& out)
{
    const glm::vec3 y(0.0f, 1.0f, 0.0f);
    // The entry track ends at a, a third of the way, and the exit track starts at c, two thirds of
    // the way, leaving the middle third for the crossings.
    const glm::vec3 a = from * (2.0f / 3.0f) + to * (1.0f / 3.0f);
    const glm::vec3 c = from * (1.0f / 3.0f) + to * (2.0f / 3.0f);
    const glm::vec3 s0 = from * (13.0f / 24.0f) + to * (11.0f / 24.0f);
    const glm::vec3 e0 = from * (11.0f / 24.0f) + to * (13.0f / 24.0f);
    const glm::vec3 f = glm::normalize(to - from);
    const glm::vec3 side(f.z, 0.0f, -f.x);
    // up is world y with its component along the unit f removed, so it is perpendicular to f but
    // not normalized; side is horizontal and perpendicular to f.
    const glm::vec3 up(-f.x * f.y, f.x * f.x + f.z * f.z, -f.y * f.z);

    auto entry = GeneratorTrack::create(laneCount, TrackTypes::Shuffle);
    entry->mControlPoints.push_back({(from + a) / 2.0f, y});
    entry->mControlPoints.push_back({a, y});
    auto exit = GeneratorTrack::create(laneCount, TrackTypes::Shuffle);
    exit->mControlPoints.push_back({c, y});
    exit->mControlPoints.push_back({(c + to) / 2.0f, y});

    GeneratorTrackList lanes;
    for (unsigned int i = 0; i < laneCount; ++i)
        lanes.push_back(GeneratorTrack::create(1, TrackTypes::Shuffle));

    std::vector<std::uint32_t> left(laneCount);
    for (unsigned int i = 0; i < laneCount; ++i)
        left[i] = i;
    std::vector<std::uint32_t> perm(laneCount);
    // Draws without replacement, so perm holds each index once. With three lanes and rand() giving
    // 2, then 0 modulo 2, then 0 modulo 1, perm becomes 2, 0, 1.
    for (unsigned int k = 0; k < laneCount; ++k) {
        const auto j = static_cast<std::size_t>(std::rand()) % left.size();
        perm[k] = left[j];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(j));
    }

    for (unsigned int i = 0; i < laneCount; ++i) {
        // Slots are 3 units apart and centred for six lanes, from -7.5 to 7.5. Both points keep
        // height ki, so a lane only moves sideways, from slot ki to slot mi.
        const float ki = 3.0f * static_cast<float>(i) - 7.5f;
        const float mi = 3.0f * static_cast<float>(perm[i]) - 7.5f;
        lanes[i]->mControlPoints.push_back({s0 - ki * side + ki * up, up});
        lanes[i]->mControlPoints.push_back({e0 - mi * side + ki * up, up});
    }
    for (unsigned int i = 0; i < laneCount; ++i) {
        entry->mSuccessors.push_back({lanes[i].get(), static_cast<std::int32_t>(i), 0});
        lanes[i]->mSuccessors.push_back({exit.get(), 0, static_cast<std::int32_t>(perm[i])});
    }

    out.push_back(std::move(entry));
    for (auto& lane : lanes)
        out.push_back(std::move(lane));
    out.push_back(std::move(exit));
}

bool ShufflePolicy::isEligible(const GeneratorConfiguration& configuration, const glm::vec3&, const glm::vec3&)
{
    // Shuffles come on every level but level 0.
    return configuration.mLevel != 0;
}

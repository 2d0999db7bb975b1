/*
 * Builds a loop whose lanes part at the top as four generator tracks: a full-width top track, a
 * left and a right track that each carry part of the lanes, and a full-width exit track past the
 * loop's bottom. The successor links send the top track's lower lanes into left and the rest into
 * right, and both halves feed the exit side by side, so the lanes meet again. The tracks are
 * appended in the order top, left, right, exit.
 */
#include "Scene/SplitLoopPolicy.h"

#include "Scene/TrackTypes.h"

#include <cstdint>

void SplitLoopPolicy::generateTracks(const glm::vec3& from, const glm::vec3& to, unsigned int laneCount,
                                     GeneratorTrackList& out)
{
    // m is the subchunk's midpoint and u three quarters of its x span, so the loop's side points
    // sit u/2 ahead of and behind m: from.x = 0, to.x = 200 gives m.x = 100, u = 150, side points
    // at x = 175 and x = 25.
    const glm::vec3 m = (from + to) * 0.5f;
    const float u = 0.75f * (to.x - from.x);
    // w rounds down, so on an odd lane count the right half gets the extra lane: 5 lanes give left
    // 2 and right 3.
    const unsigned int w = laneCount / 2;
    const glm::vec3 y(0.0f, 1.0f, 0.0f);

    auto top = GeneratorTrack::create(laneCount, TrackTypes::SplitLoop);
    top->mControlPoints.push_back({{m.x, m.y - 25.0f, m.z}, y});
    top->mControlPoints.push_back({{m.x + u / 2.0f, m.y, m.z}, {-1.0f, 0.0f, 0.0f}});
    top->mControlPoints.push_back({{m.x, m.y + 50.0f, m.z}, {0.0f, -1.0f, 0.0f}});

    auto left = GeneratorTrack::create(w, TrackTypes::SplitLoop);
    left->mControlPoints.push_back({{m.x - u / 2.0f, m.y, m.z - 12.5f}, {1.0f, 0.0f, 0.0f}});
    left->mControlPoints.push_back({{m.x, m.y - 50.0f, m.z - 25.0f}, y});

    auto right = GeneratorTrack::create(laneCount - w, TrackTypes::SplitLoop);
    right->mControlPoints.push_back({{m.x - u / 2.0f, m.y, m.z + 12.5f}, {1.0f, 0.0f, 0.0f}});
    right->mControlPoints.push_back({{m.x, m.y - 50.0f, m.z + 25.0f}, y});

    auto exit = GeneratorTrack::create(laneCount, TrackTypes::SplitLoop);
    // The exit's two points lie a half and three quarters of the way from the loop's bottom (m.y -
    // 50) to `to`.
    exit->mControlPoints.push_back({{(m.x + to.x) / 2.0f, (m.y - 50.0f + to.y) / 2.0f, (m.z + to.z) / 2.0f}, y});
    exit->mControlPoints.push_back({{0.25f * m.x + 0.75f * to.x, 0.25f * (m.y - 50.0f) + 0.75f * to.y,
                                     0.25f * m.z + 0.75f * to.z},
                                    y});

    const auto half = static_cast<std::int32_t>(w);
    // As read in fillChunk, the values are target, lane on this track, lane on the target: top's
    // lane w starts right's lane 0, and right's lane 0 lands on exit's lane w, next to left's
    // lanes.
    top->mSuccessors.push_back({left.get(), 0, 0});
    top->mSuccessors.push_back({right.get(), half, 0});
    left->mSuccessors.push_back({exit.get(), 0, 0});
    right->mSuccessors.push_back({exit.get(), 0, half});

    // The links hold raw pointers taken above; moving the unique_ptrs does not move the tracks, so
    // those pointers stay valid.
    out.push_back(std::move(top));
    out.push_back(std::move(left));
    out.push_back(std::move(right));
    out.push_back(std::move(exit));
}

bool SplitLoopPolicy::isEligible(const GeneratorConfiguration& configuration, const glm::vec3&, const glm::vec3&)
{
    return configuration.mLevel > 1;
}

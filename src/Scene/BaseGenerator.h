#pragma once

#include "Scene/GeneratorChunk.h"
#include "Scene/SubchunkGenerator.h"

// A shape generator made from a shape policy P, which supplies
//   static void generateTracks(const glm::vec3& from, const glm::vec3& to,
//                              unsigned laneCount, GeneratorTrackList& out);
//   static bool isEligible(const GeneratorConfiguration&, const glm::vec3& from,
//                          const glm::vec3& to);
template <class P>
class BaseGenerator : public SubchunkGenerator, public P
{
public:
    explicit BaseGenerator(const GeneratorConfiguration& configuration) : SubchunkGenerator(configuration) {}

    void generate(GeneratorChunk& chunk, const glm::vec3& from, const glm::vec3& to) override
    {
        GeneratorTrackList tracks;
        P::generateTracks(from, to, mConfiguration.mLanesPerTrack, tracks);
        chunk.appendSubchunk(std::move(tracks));
    }

    bool isEligibleForGeneration(const glm::vec3& from, const glm::vec3& to) override
    {
        return P::isEligible(mConfiguration, from, to);
    }
};

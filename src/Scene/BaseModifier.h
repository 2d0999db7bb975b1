#pragma once

#include "Scene/GeneratorChunk.h"
#include "Scene/SubchunkGenerator.h"

#include <memory>

// Wraps a shape generator and changes the tracks it made. The modifier policy P
// supplies
//   static void modifyTrack(GeneratorTrack& track, const GeneratorConfiguration&);
// which is applied to every track of the subchunk just appended, in list order.
template <class P>
class BaseModifier : public SubchunkGenerator, public P
{
public:
    BaseModifier(std::unique_ptr<SubchunkGenerator> generator, const GeneratorConfiguration& configuration)
        : SubchunkGenerator(configuration), mGenerator(std::move(generator))
    {
    }

    void generate(GeneratorChunk& chunk, const glm::vec3& from, const glm::vec3& to) override
    {
        mGenerator->generate(chunk, from, to);
        if (chunk.mSubchunks.empty())
            return;
        for (GeneratorTrack* track : chunk.mSubchunks.back())
            P::modifyTrack(*track, mConfiguration);
    }

    bool isEligibleForGeneration(const glm::vec3& from, const glm::vec3& to) override
    {
        return mGenerator->isEligibleForGeneration(from, to);
    }

    SubchunkGenerator& getGenerator() const { return *mGenerator; }

private:
    std::unique_ptr<SubchunkGenerator> mGenerator;
};

#pragma once

#include "Scene/GeneratorConfiguration.h"

#include <glm/glm.hpp>

class GeneratorChunk;

// Turns one subchunk, given by its end points (chunk-local), into generator
// tracks: generate appends exactly one subchunk to the chunk.
class SubchunkGenerator
{
public:
    explicit SubchunkGenerator(const GeneratorConfiguration& configuration) : mConfiguration(configuration) {}
    virtual ~SubchunkGenerator() = default;

    SubchunkGenerator(const SubchunkGenerator&) = delete;
    SubchunkGenerator& operator=(const SubchunkGenerator&) = delete;

    virtual void generate(GeneratorChunk& chunk, const glm::vec3& from, const glm::vec3& to) = 0;
    virtual bool isEligibleForGeneration(const glm::vec3& from, const glm::vec3& to) = 0;

    const GeneratorConfiguration& getConfiguration() const { return mConfiguration; }

protected:
    GeneratorConfiguration mConfiguration;
};

#pragma once

#include "Scene/GeneratorConfiguration.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Chunk;
class GeneratorChunk;
class GeneratorTrack;
class SubchunkGenerator;

// Fills one new chunk with track: cuts it into subchunks, picks a shape
// generator for each by a random draw, smooths the control points, creates the
// tracks, joins them to each other and to the previous chunk's last track, and
// finally hands the chunk to the entity generation.
//
// The platform's rand() is re-seeded from the chunk id and the scene seed at the
// start of every chunk and drawn in a fixed order, so the same seed, chunk id
// and configuration always give the same chunk.
class TrackGenerator
{
public:
    // Places the entities on a freshly built chunk: (chunk, difficulty, level, chunk seed).
    using EntityGeneration = std::function<void(Chunk&, unsigned int, unsigned int, unsigned int)>;

    // Keeps a reference: the configuration must live while fillChunk runs.
    explicit TrackGenerator(GeneratorConfiguration& configuration);
    virtual ~TrackGenerator();

    TrackGenerator(const TrackGenerator&) = delete;
    TrackGenerator& operator=(const TrackGenerator&) = delete;

    // Fills a new, empty chunk that is already linked to its previous chunk.
    // With entities false the entity generation is left for generateEntities,
    // except on the chunk after a course the generator did not make (the
    // start track): its connector comes after the entities. True when the
    // chunk got its entities.
    bool fillChunk(Chunk& chunk, bool entities = true);
    // The entity generation of a chunk this generator's configuration filled
    // without its entities. The entities of every track are seeded from the
    // chunk alone, so they are the same whenever this runs.
    void generateEntities(Chunk& chunk);

    // The subchunk end points for a chunk of the given length (mSubchunkCount of them).
    std::vector<glm::vec3> partitionChunk(std::uint32_t length);
    // A new shape generator for the subchunk from -> to (one random draw).
    std::unique_ptr<SubchunkGenerator> buildGenerator(glm::vec3 from, glm::vec3 to);
    // Smooths the control points of every non-wormhole track and measures the bounds.
    void smoothChunk(GeneratorChunk& chunk);

    // The chunk seed: id x 7 + seed x 3, in wrapping 32-bit arithmetic.
    static std::uint32_t chunkSeed(std::uint32_t chunkId, std::int64_t seed);

    // The step that places entities on every filled chunk; none until the scene
    // installs one. Process-wide.
    static void setEntityGeneration(EntityGeneration generation);

    // A filled chunk keeps its last generator track for the next chunk's border
    // join; the next fillChunk frees it. The owner of a chunk that will not be
    // followed (the newest one when the scene goes away) frees it here.
    static void releaseLastGeneratorTrack(Chunk& chunk);

private:
    GeneratorConfiguration& mConfiguration;
};

#pragma once

#include "Scene/GeneratorConfiguration.h"

#include <cstdint>
#include <memory>

class Chunk;
class WorldScene;

// A row of generated chunks behind the scene's hand-made start section, for the
// developer tools, the tests and the benchmarks: the start chunk with its
// straight six-lane start track ending at (0, 500, 500), then chunk after chunk
// of 1000 units, each filled by a track generator.
class TrackCourse
{
public:
    // The first chunk that is generated gets the id firstId, the start chunk the one
    // before: this sets the process-wide Chunk::nextId.
    TrackCourse(std::int64_t seed, std::uint32_t lanesPerTrack = 6, std::int32_t firstId = 1);
    ~TrackCourse();

    TrackCourse(const TrackCourse&) = delete;
    TrackCourse& operator=(const TrackCourse&) = delete;

    // Appends a chunk filled with the given configuration (its seed and lane count
    // are the course's).
    Chunk& appendChunk(GeneratorConfiguration configuration);
    // Appends a chunk with the difficulty and level a run of the game would have
    // reached: difficulty 5, level 0 first, then +5 per ordinary chunk, and a level
    // chunk (difficulty -7, level +1) after runs of ordinary chunks that grow by one.
    Chunk& appendRunChunk();
    // The configuration appendRunChunk will use next.
    GeneratorConfiguration nextRunConfiguration() const;

    // Drops the oldest chunk (never the newest).
    void dropOldest();

    WorldScene& getScene() { return *mScene; }
    Chunk& getStartChunk();
    Chunk& getNewestChunk();

private:
    GeneratorConfiguration baseConfiguration() const;

    std::int64_t mSeed;
    std::uint32_t mLanesPerTrack;
    std::unique_ptr<WorldScene> mScene;
    bool mStarted = false;
    std::int32_t mDifficulty = 5;
    std::uint32_t mLevel = 0;
    std::uint32_t mChunksToLevel = 1;
    std::uint32_t mLevelPeriod = 1;
};

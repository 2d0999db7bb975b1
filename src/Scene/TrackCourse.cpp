/*
 * Keeps a scene with a hand-made start chunk followed by generated chunks in mChunks, oldest
 * first. The constructor builds the start chunk and its straight track; appendChunk places each
 * new chunk after the newest, links it and fills it with a TrackGenerator; appendRunChunk first
 * advances a difficulty and level schedule; dropOldest trims from the front. A chunk's last
 * generator track is freed by the next fill, by dropOldest or by the scene's destructor.
 */
#include "Scene/TrackCourse.h"

#include "Scene/TrackGenerator.h"
#include "World/Chunk.h"
#include "World/Track.h"
#include "World/WorldScene.h"

namespace {

// A scene that only holds chunks.
class CourseScene : public WorldScene
{
public:
    // The chunks hold their last generator tracks as raw pointers, so these are freed before
    // destroyWorld.
    ~CourseScene() override
    {
        for (Chunk* chunk : mChunks)
            TrackGenerator::releaseLastGeneratorTrack(*chunk);
        destroyWorld();
    }
};

} // namespace

TrackCourse::TrackCourse(std::int64_t seed, std::uint32_t lanesPerTrack, std::int32_t firstId)
    : mSeed(seed), mLanesPerTrack(lanesPerTrack), mScene(std::make_unique<CourseScene>())
{
    Chunk::nextId = firstId - 1;
    Chunk* start =
        std::make_unique<Chunk>(mScene.get(), glm::vec3(-100.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1000.0f, 1000.0f))
            .release();
    mScene->mChunks.push_back(start);
    std::vector<unsigned int> colors(lanesPerTrack);
    for (std::uint32_t i = 0; i < lanesPerTrack; ++i)
        colors[i] = i;
    // Three control points, each a position then the up (0, 1, 0), from x = -200 to the origin of
    // the first generated chunk at y = z = 500; lane i gets colour i.
    Track* track = start->createTrack({-200.0f, 500.0f, 500.0f, 0.0f, 1.0f, 0.0f, -100.0f, 500.0f, 500.0f, 0.0f, 1.0f,
                                       0.0f, 0.0f, 500.0f, 500.0f, 0.0f, 1.0f, 0.0f},
                                      lanesPerTrack, colors, false);
    start->setLastTrack(track);
}

TrackCourse::~TrackCourse() = default;

GeneratorConfiguration TrackCourse::baseConfiguration() const
{
    GeneratorConfiguration configuration;
    configuration.mSeed = mSeed;
    configuration.mLanesPerTrack = mLanesPerTrack;
    return configuration;
}

Chunk& TrackCourse::appendChunk(GeneratorConfiguration configuration)
{
    // Seed and lane count are overwritten, so a caller's configuration cannot change them.
    configuration.mSeed = mSeed;
    configuration.mLanesPerTrack = mLanesPerTrack;
    Chunk* last = mScene->mChunks.back();
    // The first generated chunk gets the box of the scene's start section; every
    // later one starts at the corner where the one before it ends.
    const bool first = mScene->mChunks.size() == 1 && !last->getLinkedChunk();
    const glm::vec3 min = first ? glm::vec3(0.0f) : last->getBoundsMax();
    // The first generated chunk is the box 0..1000; the next spans (1000, 1000, 1000) to (2000,
    // 1000, 1000), a flat box that fillChunk widens through expandBounds.
    const glm::vec3 max = first ? glm::vec3(1000.0f) : min + glm::vec3(1000.0f, 0.0f, 0.0f);
    Chunk* chunk = std::make_unique<Chunk>(mScene.get(), min, max).release();
    chunk->setLinkedChunk(last);
    mScene->mChunks.push_back(chunk);
    // The generator keeps a reference to this local copy, so fillChunk's correction of
    // mSubchunkCount never reaches the caller.
    TrackGenerator generator(configuration);
    generator.fillChunk(*chunk);
    return *chunk;
}

GeneratorConfiguration TrackCourse::nextRunConfiguration() const
{
    GeneratorConfiguration configuration = baseConfiguration();
    if (!mStarted) {
        configuration.mDifficulty = 5;
        configuration.mLevel = 0;
    } else if (mChunksToLevel != 0) {
        configuration.mDifficulty = mDifficulty + 5;
        configuration.mLevel = mLevel;
    } else {
        configuration.mDifficulty = mDifficulty - 7;
        configuration.mLevel = mLevel + 1;
        configuration.mWormholeChunk = true;
    }
    return configuration;
}

Chunk& TrackCourse::appendRunChunk()
{
    const GeneratorConfiguration configuration = nextRunConfiguration();
    // The counters move only after nextRunConfiguration has read them. Trace: difficulties 5, 10,
    // then a level chunk (3, level 1), then 8, 13, then a level chunk (6, level 2), with the run
    // growing by one each time.
    if (mStarted) {
        if (mChunksToLevel != 0) {
            --mChunksToLevel;
        } else {
            ++mLevelPeriod;
            mChunksToLevel = mLevelPeriod;
        }
    }
    mStarted = true;
    mDifficulty = configuration.mDifficulty;
    mLevel = configuration.mLevel;
    return appendChunk(configuration);
}

void TrackCourse::dropOldest()
{
    // A single chunk is kept, so the newest one is never dropped.
    if (mScene->mChunks.size() < 2)
        return;
    Chunk* oldest = mScene->mChunks.front();
    // The generator track goes first, since the chunk only holds a raw pointer to it.
    TrackGenerator::releaseLastGeneratorTrack(*oldest);
    std::unique_ptr<Chunk> owned(oldest);
    owned.reset();
    mScene->mChunks.pop_front();
}

Chunk& TrackCourse::getStartChunk()
{
    return *mScene->mChunks.front();
}

Chunk& TrackCourse::getNewestChunk()
{
    return *mScene->mChunks.back();
}

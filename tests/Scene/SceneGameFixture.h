#pragma once

#include "Scene/GeneratorConfiguration.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityLane.h"
#include "World/Lane.h"
#include "World/Track.h"
#include "WorldObjectsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace SceneGameTest {

// One straight six-lane track of the given length from where the previous
// chunk's course ends, its lanes continuing that course, with nothing on it;
// returns it.
inline Track* layBareStraightTrack(Chunk& chunk, GeneratorConfiguration& configuration, float length)
{
    chunk.expandBounds(0.0f, -50.0f, -50.0f, length, 50.0f, 50.0f);
    const std::vector<float> values = {0, 0, 0, 0, 1, 0, length / 2, 0, 0, 0, 1, 0, length, 0, 0, 0, 1, 0};
    Track* track = chunk.createTrack(values, configuration.mLanesPerTrack, {0, 1, 2, 3, 4, 5}, false);
    track->setLevel(static_cast<int>(configuration.mLevel));
    if (Track* previous = chunk.getLinkedTrack())
        previous->setSuccessor(track, 0, 0);
    chunk.setLastTrack(track);
    return track;
}

// The straight track with an item, a coin, a blocker and a background
// asteroid on it: a course as cheap to lay as can be.
inline void layStraightTrack(Chunk& chunk, GeneratorConfiguration& configuration, float length)
{
    Track* track = layBareStraightTrack(chunk, configuration, length);
    const auto at = [length](float share) { return static_cast<int>(length * share); };
    track->addEntity(at(0.1f), 1, 0.0f, 1);
    track->addEntity(at(0.3f), 2, 0.0f, 14);
    track->addEntity(at(0.5f), 3, 0.0f, 20);
    track->addEntity(at(0.7f), 0, 0.0f, 40);
}

// The straight course across the whole chunk.
inline void layStraightCourse(Chunk& chunk, GeneratorConfiguration& configuration)
{
    layStraightTrack(chunk, configuration, chunk.getBoundsMax().x - chunk.getBoundsMin().x);
}

// An entity generation from the chunk seed alone, as the game's script does
// it: items, blockers and decals every 40 samples on every track, and one
// big entity halfway along.
inline void placeSeededEntities(Chunk& chunk, unsigned int, unsigned int, unsigned int seed)
{
    std::srand(seed);
    for (Track* track : chunk.getTracks()) {
        const auto samples = static_cast<int>(track->getPolyline().size());
        for (int i = 10; i < samples; i += 40)
            track->addEntity(i, static_cast<unsigned int>(std::rand()) % track->getLanes().size(), 0.0f,
                             static_cast<unsigned int>(std::rand() % 20 + 1));
        if (samples > 0)
            track->addEntity(samples / 2, 0, 0.0f, 40 + static_cast<unsigned int>(std::rand() % 7));
    }
}

// The game's settings and entity types (without models), as the scene needs them.
class SceneFixture : public ::testing::Test
{
protected:
    void SetUp() override { registerSettingsTable(); }

    // A scene after init with entity types that have no models; the straight
    // course unless real is set.
    static std::shared_ptr<SceneGame> makeScene(unsigned int seed = 7, bool real = false)
    {
        auto scene = SceneGame::create(seed);
        scene->setResourceLoader(std::make_shared<WorldObjectsTest::NoFilesLoader>());
        if (!real)
            scene->setChunkFiller(layStraightCourse);
        scene->init();
        return scene;
    }

    // Puts the ship on lane 0 of the first track of the chunk at delta 0.
    static void moveShipTo(SceneGame& scene, Chunk* chunk)
    {
        scene.mPlayer->mLane = chunk->getTracks().front()->getLanes().front();
        scene.mPlayer->mDelta = 0.0f;
        scene.mPlayer->updatePosition();
    }
};

// An entity that counts how many of its kind are alive.
class CountedEntity : public Entity
{
public:
    explicit CountedEntity(const glm::vec3& position) : Entity(nullptr, translation(position)) { ++alive; }
    ~CountedEntity() override { --alive; }
    static glm::mat4 translation(const glm::vec3& p)
    {
        glm::mat4 m(1.0f);
        m[3] = glm::vec4(p, 1.0f);
        return m;
    }
    static inline int alive = 0;
};

// A lane entity (as a rocket is) that counts how many of its kind are alive.
class CountedLaneEntity : public EntityLane
{
public:
    CountedLaneEntity(Lane* lane, float delta) : EntityLane(nullptr, lane->sampleAt(delta), lane, delta) { ++alive; }
    ~CountedLaneEntity() override { --alive; }
    static inline int alive = 0;
};

} // namespace SceneGameTest

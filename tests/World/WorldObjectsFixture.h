#pragma once

#include "Kit/Resource/NameManager.h"
#include "World/Chunk.h"
#include "World/EntityResourceLoaderNone.h"
#include "World/EntityType.h"
#include "World/EntityTypeTable.h"
#include "World/Track.h"
#include "World/WorldScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace WorldObjectsTest {

// A loader that loads nothing: the types get empty models and textures.
using NoFilesLoader = EntityResourceLoaderNone;

// A scene with the game's entity types registered (without models) and a
// free-asteroid type, and helpers to add chunks and straight tracks.
class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NoFilesLoader loader;
        EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors(), loader);
        scene = std::make_unique<WorldScene>();
        scene->mLaneColors = WorldScene::standardLaneColors();
        scene->setFreeAsteroidType(EntityTypeTable::createFreeAsteroidType(loader));
    }

    // A chunk from x0 to x0 + 1000 (y and z from -100 to 100), linked to the last one.
    Chunk* addChunk(float x0)
    {
        auto* chunk = new Chunk(scene.get(), glm::vec3(x0, -100, -100), glm::vec3(x0 + 1000, 100, 100));
        if (!scene->mChunks.empty())
            chunk->setLinkedChunk(scene->mChunks.back());
        scene->mChunks.push_back(chunk);
        return chunk;
    }

    // A straight track along +x of the given length, relative to the chunk's origin.
    static Track* addStraightTrack(Chunk* chunk, float length, unsigned int lanes = 6)
    {
        const std::vector<float> spline = {0, 0, 0, 0, 1, 0, length, 0, 0, 0, 1, 0};
        std::vector<unsigned int> colors;
        for (unsigned int i = 0; i < lanes; ++i)
            colors.push_back(i % 6);
        Track* track = chunk->createTrack(spline, lanes, colors, false);
        chunk->setLastTrack(track);
        return track;
    }

    static EntityType* type(const char* name)
    {
        return Kit::Resource::NameManager<EntityType>::the()->query(name).get();
    }

    std::unique_ptr<WorldScene> scene;
};

} // namespace WorldObjectsTest

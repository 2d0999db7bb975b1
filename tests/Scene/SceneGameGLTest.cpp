// The game scene's start-up with a current OpenGL context, on a copy of the
// assembled data folder: entity types with their models and tangent files,
// the start section, the Player, and a few frames of streaming.
#include "GLTestEnvironment.h"

#include "CapturedStdout.h"
#include "Kit/Kit.h"
#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/NameManager.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

class SceneGameGL : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kit::init());
        registerSettingsTable();
    }

    void SetUp() override
    {
        mPrevious = fs::current_path();
        const fs::path source = TORUNA_TEST_DATA_DIR;
        ASSERT_TRUE(fs::exists(source / "Geometry")) << "the assembled data folder has no models";
        mFolder = fs::path(std::getenv("HOME")) / "scene-data";
        fs::remove_all(mFolder);
        fs::copy(source, mFolder, fs::copy_options::recursive);
        fs::current_path(mFolder);
    }
    void TearDown() override { fs::current_path(mPrevious); }

    fs::path mPrevious;
    fs::path mFolder;
};

TEST_F(SceneGameGL, InitLoadsTheEntityTypesAndStreamsWithoutAnOpenGLError)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    auto scene = SceneGame::create(12345);
    scene->init();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    auto ship = Kit::Resource::NameManager<EntityType>::the()->query("Ship");
    ASSERT_TRUE(ship);
    EXPECT_TRUE(ship->models[0]) << "the ship's model is loaded";
    auto rocket = Kit::Resource::NameManager<EntityType>::the()->query("Rocket");
    ASSERT_TRUE(rocket);
    ASSERT_TRUE(rocket->models[0]) << "a model with tangents, through loadVao";
    EXPECT_GT(rocket->models[0]->getElements(), 0);
    EXPECT_TRUE(fs::exists("Geometry/RocketTangents.atb"));

    ASSERT_TRUE(scene->mPlayer);
    EXPECT_EQ(scene->mPlayer->getEntityType(), ship.get());
    EXPECT_EQ(scene->mChunks.size(), 2u);

    // A few frames of flight: chunks are made ahead, background asteroids cleared.
    scene->reset();
    scene->mPlayer->reset();
    for (int frame = 0; frame < 6; ++frame) {
        scene->mPlayer->mDelta = 1.0f;
        if (Lane* next = scene->mPlayer->mLane->getSuccessor()) {
            scene->mPlayer->mLane = next;
            scene->mPlayer->mDelta = 0.0f;
        }
        scene->mPlayer->updatePosition();
        scene->updateChunks();
    }
    EXPECT_GE(scene->mChunks.size(), 5u);
    EXPECT_TRUE(scene->getFreeAsteroidType());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    scene.reset();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A model and a texture that five background asteroids share are missing: each
// is named once in the log, not once per entity type that asks for it, and the
// scene is made all the same.
TEST_F(SceneGameGL, AMissingSharedFileIsNamedOnce)
{
    fs::remove("Geometry/Asteroid5Low.obj");
    fs::remove("Texture/Asteroid5Normal.png");
    TestSupport::CapturedStdout out;
    auto scene = SceneGame::create(12345);
    scene->init();
    ASSERT_TRUE(scene->mPlayer);
    for (const char* file : {"Asteroid5Low.obj", "Asteroid5Normal.png"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(out.count(std::string("Resource could not be loaded: ") + file + "\n"), 1) << out.text();
        EXPECT_EQ(out.count(file), 2) << "the loader's line and the file manager's:\n" << out.text();
    }
    auto asteroid = Kit::Resource::NameManager<EntityType>::the()->query("BackgroundAsteroid4");
    ASSERT_TRUE(asteroid) << "the type is registered without its model";
}

// The combo manager made as in the game: by the scene's start-up, with a
// current OpenGL context, on a copy of the assembled data folder; and its
// hand-over to the scripts, the cheat key and the scene's end.
#include "GLTestEnvironment.h"

#include "Combo/ComboHookup.h"
#include "Combo/ComboManager.h"
#include "Kit/Kit.h"
#include "Kit/OpenGL/GL.h"
#include "Kit/Resource/NameManager.h"
#include "Lua/LuaComboManager.h"
#include "Scene/ControlPlayer.h"
#include "Scene/SceneGame.h"
#include "Settings/SettingsTable.h"
#include "World/EntityType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(ComboManagerGL, TheScenesStartUpMakesTheManagerWithItsDisplayTypes)
{
    ASSERT_TRUE(Kit::init());
    registerSettingsTable();
    const fs::path previous = fs::current_path();
    const fs::path source = TORUNA_TEST_DATA_DIR;
    ASSERT_TRUE(fs::exists(source / "Geometry" / "Ring.obj")) << "the assembled data folder has no combo models";
    // Copies the assembled data into a fresh folder under HOME and works from there, so the scene
    // loads its files by relative path from the copy; remove_all first clears a copy left by an
    // earlier run.
    const fs::path folder = fs::path(std::getenv("HOME")) / "combo-data";
    fs::remove_all(folder);
    fs::copy(source, folder, fs::copy_options::recursive);
    fs::current_path(folder);

    // The hookup goes in before any scene exists; the manager is expected to appear only while
    // scene->init() runs.
    ComboHookup::install();
    EXPECT_FALSE(ComboManager::existing()) << "nothing is made before the scene starts";
    // Drains OpenGL errors already pending, so the check after init sees only errors raised by the
    // scene's start-up.
    while (glGetError() != GL_NO_ERROR) {
    }
    {
        auto scene = SceneGame::create(4711);
        scene->init();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        auto combo = ComboManager::existing();
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo, ComboManager::the());
        EXPECT_EQ(combo->mScene, scene.get());

        auto& registry = *Kit::Resource::NameManager<EntityType>::the();
        const struct
        {
            const char* name;
            // A reference to the member, so each row checks the manager's own pointer rather than
            // a copy taken at this point.
            const std::shared_ptr<EntityType>& member;
        } rows[] = {{"ComboRing", combo->mRingType},
                    {"ComboPlus", combo->mPlusType},
                    {"ComboEquals", combo->mEqualsType},
                    {"ComboTimeBar", combo->mTimeBarType}};
        for (const auto& row : rows) {
            ASSERT_TRUE(row.member) << row.name;
            EXPECT_EQ(registry.query(row.name), row.member) << row.name;
            EXPECT_TRUE(row.member->models[0]) << row.name << ": its model is loaded";
            EXPECT_TRUE(row.member->diffuseTexture) << row.name << ": its texture is loaded";
            // All four display types are expected to share one texture object with the ring.
            EXPECT_EQ(row.member->diffuseTexture, combo->mRingType->diffuseTexture) << "one white texture";
            EXPECT_EQ(row.member->getColor(), -1);
        }

        // The scripts and the cheat key reach this manager.
        combo->setSoundPlayer([](const std::string&, float) {});
        LuaComboManager::activate();
        EXPECT_TRUE(combo->mActive);
        const float limit = combo->mTimeLimit;
        // The cheat key's handler is expected to add five seconds to the running combo's limit.
        ControlPlayer::comboCheat()();
        EXPECT_EQ(combo->mTimeLimit, limit + 5.0f);
        combo->update(0.1f);
        EXPECT_TRUE(combo->mVisible);
    }
    // The scene is gone: so is its combo and the manager's pointer to it.
    auto combo = ComboManager::existing();
    EXPECT_EQ(combo->mScene, nullptr);
    EXPECT_FALSE(combo->mVisible);
    EXPECT_TRUE(combo->mTargetComboEntities.empty());
    EXPECT_TRUE(combo->mTimeBar) << "the time bar stays for the process";

    // Puts back the default scene hooks and clears the script source and the cheat, so later tests
    // in the process cannot reach this manager, then returns to the starting folder.
    SceneGame::hooks() = SceneGameHooks();
    LuaComboManager::setSource(nullptr);
    ControlPlayer::comboCheat() = nullptr;
    fs::current_path(previous);
}

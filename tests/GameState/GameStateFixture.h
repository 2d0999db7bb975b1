#pragma once

#include "ControlsFixture.h"
#include "HeadlessGame.h"

#include "Lua/LuaSystem.h"
#include "Settings/AttributeManager.h"
#include "StateSystem/GameFrontend.h"
#include "StateSystem/GameMusic.h"
#include "StateSystem/State.h"
#include "StateSystem/StateManager.h"
#include "StateSystem/TorunaStateGame.h"

#include <map>
#include <string>
#include <vector>

namespace GameStateTest {

// The scene fixture with a state manager around it: the scene registered as
// "SceneGame", a main menu, and the in-game state with a recording frontend
// and music, on a Wii remote controller without a device.
class GameStateFixture : public ControlsTest::ControlsFixture, public GameStates
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        buildScene(course());
        Settings<float>::the()->set("SOUND_MaxMusicVolume", 0.5f);
        lua = std::make_shared<LuaSystem>();
        buildStates(keyboard, mouse, lua, scene, wii.get());
        TorunaStateGame::justDied() = true;
        manager->switchToState("StateGame", true);
    }

    void TearDown() override
    {
        dropStates();
        lua.reset();
        ControlsFixture::TearDown();
    }

    // The course of every generated chunk: empty unless a test says otherwise.
    virtual SceneGame::ChunkFiller course() { return ControlsTest::courseWith({}); }

    // One frame of the game; the keys age as after every frame.
    void gameFrame(float t = 1.0f / 60.0f)
    {
        MainThreadQueue::runPending();
        game->update(t);
        keyboard->updateToPressedUnchanged();
    }

    void press(eKey key)
    {
        keyboard->setKeyPressed(key);
    }
    void release(eKey key) { keyboard->setKeyReleased(key); }

    // The first collider of that kind.
    Entity* colliderOfKind(int kind)
    {
        for (Entity* e : scene->mColliders)
            if (e->getEntityType() && e->getEntityType()->getColor() == kind)
                return e;
        return nullptr;
    }

    std::string centerMessage() { return AttributeManager::get<std::string>("CenterMessage")->value; }

    std::shared_ptr<LuaSystem> lua;
};

} // namespace GameStateTest

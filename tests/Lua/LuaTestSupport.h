#pragma once

#include "Lua/ScriptComboManager.h"
#include "Lua/ScriptGameState.h"
#include "World/Entity.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace LuaTest {

// Stands in for the in-game state: records what the scripts ask of it.
class FakeGameState : public ScriptGameState
{
public:
    void enableHueTurn() override { ++hueTurns; }
    void enableAfterImage() override { ++afterImages; }
    void showMessage(std::string text, float seconds) override
    {
        messages.push_back(text);
        lastSeconds = seconds;
    }
    void changeSkybox(int index) override { skyboxes.push_back(index); }

    int hueTurns = 0;
    int afterImages = 0;
    std::vector<std::string> messages;
    float lastSeconds = 0.0f;
    std::vector<int> skyboxes;
};

// Stands in for the combo manager.
class FakeComboManager : public ScriptComboManager
{
public:
    void activate() override { ++activations; }
    void pickedUp(const Entity& entity) override { picked.push_back(entity.getId()); }

    int activations = 0;
    std::vector<int> picked;
};

// A fresh working folder with a LuaScripts/ folder in it, below the test's
// HOME; the old working folder comes back at the end.
class ScriptFolder
{
public:
    ScriptFolder() : mOld(std::filesystem::current_path())
    {
        std::string pattern = std::string(std::getenv("HOME")) + "/lua-XXXXXX";
        if (::mkdtemp(pattern.data()))
            mRoot = pattern;
        std::filesystem::create_directories(mRoot / "LuaScripts");
        std::filesystem::current_path(mRoot);
    }
    ~ScriptFolder() { std::filesystem::current_path(mOld); }

    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(mRoot / "LuaScripts" / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path mOld;
    std::filesystem::path mRoot;
};

// A script file name that no other test uses (the script cache keeps every
// file for the whole process).
inline std::string uniqueName(const std::string& stem)
{
    static int counter = 0;
    return stem + "_" + std::to_string(++counter) + ".lua";
}

} // namespace LuaTest

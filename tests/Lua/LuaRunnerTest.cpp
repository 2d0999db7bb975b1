// How the runners load and call script files: one interpreter per file, kept
// for the process; the log lines of every failure; the globals of each call;
// the entity generation of a chunk.
#include "LuaTestSupport.h"
#include "WorldObjectsFixture.h"

#include "CapturedStdout.h"
#include "Kit/Resource/FileManager.h"
#include "Lua/LuaScript.h"
#include "Lua/LuaScriptCall.h"
#include "Lua/LuaSystem.h"
#include "Scene/TrackCourse.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using LuaTest::ScriptFolder;
using LuaTest::uniqueName;
using TestSupport::CapturedStdout;

// The one entity generator of this test program (the script cache keeps the
// first file of a name for the whole process): it reports its globals and
// puts a coin on the last lane of every track.
const char* const kGenerator =
    "function entityGenerator()\n"
    "  SLB.Debug.out(string.format('chunk %d seed %d lanes %d difficulty %d space %d interspace %d '\n"
    "    .. 'specialPUs %d rozeridu %s resolution %d', currentChunk:getId(), seed, laneNumber,\n"
    "    difficulty, space, interspace, specialPUs, tostring(rozeridu), track:getPolylineResolution()))\n"
    "  track:addEntity(5, laneNumber - 1, 0, 14)\n"
    "end\n"
    "function check() SLB.Debug.out('left ' .. tostring(track) .. ' ' .. tostring(currentChunk)) end\n";

class LuaRunner : public WorldObjectsTest::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        registerSettingsTable();
        system = std::make_unique<LuaSystem>();
    }

    // Runs main() of the file in a call of its own; the captured output.
    static std::string runMain(const std::string& file)
    {
        CapturedStdout out;
        LuaScriptCall call(file);
        call.run("main();");
        return out.text();
    }

    ScriptFolder folder;
    std::unique_ptr<LuaSystem> system;
};

TEST_F(LuaRunner, AMissingFileReportsItsLoadAndTheMissingFunctionOnce)
{
    const std::string file = uniqueName("Missing");
    CapturedStdout out;
    for (int i = 0; i < 3; ++i) {
        LuaScriptCall call(file);
        EXPECT_FALSE(call.run("main();")) << "every call still fails";
    }
    EXPECT_EQ(out.count("Error:   Lua Error in " + file + ": cannot open LuaScripts/" + file), 1) << out.text();
    EXPECT_EQ(out.count("Error:   in Lua-Skript " + file + ":[string \"main();\"]:1: attempt to call global 'main' "
                        "(a nil value)\n"),
              1)
        << out.text();
    // Another failure of the same file is news: one line more.
    LuaScriptCall call(file);
    EXPECT_FALSE(call.run("other();"));
    EXPECT_EQ(out.count("Error:   in Lua-Skript " + file + ":"), 2) << out.text();
}

// A script whose failure changes from call to call: each change is one line,
// repeats of the line before are not, and what runs fine in between goes on.
TEST_F(LuaRunner, AFailureIsLoggedAgainOnlyWhenItChanges)
{
    const std::string file = uniqueName("Flaky");
    folder.write(file, "n = 0\n"
                       "function main()\n"
                       "  n = n + 1\n"
                       "  if n <= 3 then error('first kind', 0) end\n"
                       "  if n <= 5 then SLB.Debug.out('fine ' .. n); return end\n"
                       "  error('second kind', 0)\n"
                       "end\n");
    CapturedStdout out;
    int failed = 0;
    for (int i = 0; i < 9; ++i) {
        LuaScriptCall call(file);
        failed += call.run("main();") ? 0 : 1;
    }
    EXPECT_EQ(failed, 7);
    EXPECT_EQ(out.text(), "Error:   in Lua-Skript " + file + ":first kind\n"
                          "fine 4\nfine 5\n"
                          "Error:   in Lua-Skript " + file + ":second kind\n");
}

TEST_F(LuaRunner, BrokenFilesAreReportedAndKeepWhatTheyDefined)
{
    const std::string broken = uniqueName("Broken");
    folder.write(broken, "function main() SLB.Debug.out('never') end\nthis does not compile");
    std::string out = runMain(broken);
    EXPECT_NE(out.find("Error:   Lua Error in " + broken + ": LuaScripts/" + broken + ":2:"), std::string::npos) << out;
    EXPECT_NE(out.find("in Lua-Skript " + broken + ":"), std::string::npos) << out;
    EXPECT_EQ(out.find("never"), std::string::npos);

    // The top level fails after main was defined: main stays and runs.
    const std::string failing = uniqueName("TopLevelError");
    folder.write(failing, "function main() SLB.Debug.out('still here') end\nerror('top level failed')\n"
                          "function other() end");
    out = runMain(failing);
    EXPECT_NE(out.find("Error:   Lua Error in " + failing + ": LuaScripts/" + failing + ":2: top level failed"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("still here\n"), std::string::npos) << out;

    // An error raised in main names the file and goes no further.
    const std::string raising = uniqueName("Raising");
    folder.write(raising, "function main() SLB.Debug.out('before'); error({}); SLB.Debug.out('after') end");
    out = runMain(raising);
    EXPECT_NE(out.find("before\n"), std::string::npos);
    EXPECT_EQ(out.find("after"), std::string::npos);
    EXPECT_NE(out.find("Error:   in Lua-Skript " + raising + ":(error object is a table value)\n"), std::string::npos)
        << out;
}

TEST_F(LuaRunner, EachFileKeepsItsOwnGlobalsForTheWholeProcess)
{
    const std::string counter = uniqueName("Counter");
    const std::string reader = uniqueName("Reader");
    folder.write(counter, "calls = 0\nfunction main() calls = calls + 1; SLB.Debug.out('calls ' .. calls) end");
    folder.write(reader, "function main() SLB.Debug.out('other sees ' .. tostring(calls)) end");
    EXPECT_EQ(runMain(counter), "calls 1\n");
    EXPECT_EQ(runMain(counter), "calls 2\n");
    EXPECT_EQ(runMain(reader), "other sees nil\n");
    EXPECT_EQ(runMain(counter), "calls 3\n");

    // A cached script is never read again: editing the file changes nothing.
    folder.write(counter, "function main() SLB.Debug.out('edited') end");
    EXPECT_EQ(runMain(counter), "calls 4\n");
}

TEST_F(LuaRunner, ObjectGlobalsAreNilOnceTheCallIsOver)
{
    const std::string file = uniqueName("Stale");
    folder.write(file, "function main() kept = entity; SLB.Debug.out('during ' .. tostring(entity ~= nil)) end\n"
                       "function later() SLB.Debug.out('after ' .. tostring(entity) .. ' ' .. tostring(n)) end");
    Chunk* chunk = addChunk(0.0f);
    Track* track = addStraightTrack(chunk, 50.0f);
    track->addEntity(5, 1, 0.0f, 3);
    Entity* entity = chunk->getAllEntities().back();
    CapturedStdout out;
    {
        LuaScriptCall call(file);
        call.setObject("entity", entity);
        call.setNumber("n", 7);
        call.run("main();");
    }
    {
        LuaScriptCall call(file);
        call.run("later();");
    }
    // Numbers and flags stay as the last call set them; objects do not.
    EXPECT_EQ(out.text(), "during true\nafter nil 7\n");
}

TEST_F(LuaRunner, GenerateEntitiesCallsTheGeneratorOncePerTrackWithCountingSeeds)
{
    folder.write("EntityGenerator.lua", kGenerator);
    Chunk* chunk = addChunk(0.0f);
    addStraightTrack(chunk, 40.0f, 4);
    addStraightTrack(chunk, 60.0f, 6);
    addStraightTrack(chunk, 80.0f, 2);
    Chunk* empty = addChunk(1000.0f);

    CapturedStdout out;
    LuaSystem::generateEntities(*chunk, 12, 3, 40);
    LuaSystem::generateEntities(*empty, 12, 3, 90);
    // The scene's signed difficulty counter dips below zero at the first level chunk.
    LuaSystem::generateEntities(*chunk, static_cast<unsigned int>(-2), 1, 7);
    {
        LuaScriptCall call("EntityGenerator.lua");
        call.run("check();");
    }
    const std::string id = std::to_string(chunk->getId());
    const std::string settings = " space 35 interspace 2 specialPUs 1 rozeridu false";
    EXPECT_EQ(out.text(), "chunk " + id + " seed 40 lanes 4 difficulty 12" + settings + " resolution 40\n" +
                              "chunk " + id + " seed 41 lanes 6 difficulty 12" + settings + " resolution 60\n" +
                              "chunk " + id + " seed 42 lanes 2 difficulty 12" + settings + " resolution 80\n" +
                              "chunk " + id + " seed 7 lanes 4 difficulty -2" + settings + " resolution 40\n" +
                              "chunk " + id + " seed 8 lanes 6 difficulty -2" + settings + " resolution 60\n" +
                              "chunk " + id + " seed 9 lanes 2 difficulty -2" + settings + " resolution 80\n" +
                              "left nil nil\n");
}

// A damaged entity generator, called for every track of every chunk: the file's
// error and the failing call are each one line for the whole run, and the
// chunks are still made (without entities).
TEST_F(LuaRunner, ADamagedGeneratorIsReportedOnceAndTheChunksAreStillMade)
{
    // The script cache keeps the first file of a name: start with none.
    Kit::Resource::FileManager<LuaScript>::the()->clear();
    std::string garbage = std::string("\x00\xff\x13", 3) + "garbage that is no script\n";
    for (int i = 0; i < 4; ++i)
        garbage += garbage;
    folder.write("EntityGenerator.lua", garbage);
    CapturedStdout out;
    std::vector<Chunk*> chunks;
    for (int i = 0; i < 4; ++i) {
        Chunk* chunk = addChunk(1000.0f * static_cast<float>(i));
        addStraightTrack(chunk, 40.0f, 4);
        addStraightTrack(chunk, 60.0f, 6);
        LuaSystem::generateEntities(*chunk, 12, 3, 40 + i);
        EXPECT_TRUE(chunk->getAllEntities().empty());
    }
    Kit::Resource::FileManager<LuaScript>::the()->clear();
    EXPECT_EQ(out.count("Error:   Lua Error in EntityGenerator.lua: "), 1) << out.text();
    EXPECT_EQ(out.count("Error:   in Lua-Skript EntityGenerator.lua:"), 1) << out.text();
    EXPECT_EQ(out.count("Error:"), 2) << out.text();
}

TEST_F(LuaRunner, TheTrackGeneratorHandsEveryChunkToTheScriptWhileTheSystemExists)
{
    folder.write("EntityGenerator.lua", kGenerator);
    TrackCourse course(77);
    Chunk& filled = course.appendRunChunk();
    // One entity per track, except the connector from the start track, which is
    // made after the entity generation (the last track).
    ASSERT_TRUE(filled.getTracks().back()->isConnector());
    EXPECT_EQ(filled.getAllEntities().size(), filled.getTracks().size() - 1);

    system.reset();
    Chunk& bare = course.appendRunChunk();
    EXPECT_TRUE(bare.getAllEntities().empty());
}

} // namespace

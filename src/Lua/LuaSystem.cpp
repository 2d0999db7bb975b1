/*
 * Registers every script class and, for as long as this object lives, installs generateEntities as
 * the track generator's entity hook. Each run function builds a LuaScriptCall, sets that script's
 * globals and runs a fixed chunk. When the call object goes away, its object globals become nil.
 */
#include "Lua/LuaSystem.h"

#include "GPUProfiler.h"
#include "Lua/Bind/ClassRegistry.h"
#include "Lua/LuaGameBindings.h"
#include "Lua/LuaSceneBindings.h"
#include "Lua/LuaScriptCall.h"
#include "Lua/LuaServiceBindings.h"
#include "Lua/LuaWorldBindings.h"
#include "Lua/ScriptGameState.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/TrackGenerator.h"
#include "Settings/Settings.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/Track.h"

#include <cstdint>

LuaSystem::LuaSystem()
{
    // The classes are registered before the hook is installed, so generation never runs before the
    // classes exist.
    wrapClasses();
    TrackGenerator::setEntityGeneration(&LuaSystem::generateEntities);
}

LuaSystem::~LuaSystem()
{
    // The hook is removed before the registry is destroyed, so no generation runs against a
    // destroyed registry.
    TrackGenerator::setEntityGeneration(nullptr);
    Bind::ClassRegistry::destroyDefault();
}

void LuaSystem::wrapClasses()
{
    LuaWorldBindings::wrapClasses();
    LuaSceneBindings::wrapClasses();
    LuaServiceBindings::wrapClasses();
    LuaGameBindings::wrapClasses();
}

void LuaSystem::generateEntities(Chunk& chunk, unsigned int difficulty, unsigned int /*level*/, unsigned int seed)
{
    // One call serves the whole chunk, so the object globals are cleared only after the last
    // track.
    LuaScriptCall call("EntityGenerator.lua");
    // The settings are read once per chunk, not once per track.
    const int space = Settings<int>::the()->get("SCENE_SpaceBetweenEntities");
    const int interspace = Settings<int>::the()->get("SCENE_SpaceBetweenBlockers");
    const int specialPUs = Settings<int>::the()->get("SCENE_PowerupMultiplier");
    const bool rozeridu = Settings<bool>::the()->get("MODES_ROZERIDU_ACTIVE");

    GPUProfiler profile("Entitygerneration");
    // The seed goes up by one per track: chunk seed 10 with three tracks gives 10, 11 and 12, and
    // it wraps around at 2^32.
    std::uint32_t trackSeed = seed;
    for (Track* track : chunk.getTracks()) {
        call.setObject("currentChunk", &chunk);
        call.setObject("track", track);
        call.setNumber("laneNumber", static_cast<double>(track->getLanes().size()));
        // The scene's difficulty counter is signed and dips below zero at the
        // first level chunk; the scripts get it as the signed number it is.
        call.setNumber("difficulty", static_cast<double>(static_cast<std::int32_t>(difficulty)));
        call.setNumber("seed", static_cast<double>(trackSeed));
        call.setNumber("space", space);
        call.setNumber("interspace", interspace);
        call.setNumber("specialPUs", specialPUs);
        call.setBoolean("rozeridu", rozeridu);
        // A failing track does not stop the loop, and a repeated error is logged only once.
        call.run("entityGenerator();");
        ++trackSeed;
    }
}

void LuaSystem::runPlayerCollisionScript(std::string script, Player* player, Entity* entity, ScriptGameState* state,
                                         SceneGame* scene)
{
    LuaScriptCall call(script);
    call.setObject("player", player);
    call.setObject("entity", entity);
    call.setObject("state", state);
    call.setObject("scene", scene);
    // The setting is read again on every collision.
    call.setBoolean("rozeridu", Settings<bool>::the()->get("MODES_ROZERIDU_ACTIVE"));
    call.run("main();");
}

void LuaSystem::runEntityCollisionScript(std::string script, Player* player, Entity* entity1, Entity* entity2,
                                         ScriptGameState* state)
{
    LuaScriptCall call(script);
    call.setObject("player", player);
    call.setObject("entity1", entity1);
    call.setObject("entity2", entity2);
    call.setObject("state", state);
    // The entity collision gets neither scene nor rozeridu.
    call.run("main();");
}

void LuaSystem::runComboSuccessScript(std::string script, Player* player, ScriptGameState* state)
{
    LuaScriptCall call(script);
    call.setObject("player", player);
    call.setObject("state", state);
    // A combo success sets only player and state.
    call.run("main();");
}

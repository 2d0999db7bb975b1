#include "Lua/LuaSystem.h"

#include "GPUProfiler.h"
#include "Lua/Bind/ClassRegistry.h"
#include "Lua/LuaGameBindings.h"
#include "Lua/LuaScriptCall.h"
#include "Lua/LuaServiceBindings.h"
#include "Lua/LuaWorldBindings.h"
#include "Scene/TrackGenerator.h"
#include "Settings/Settings.h"
#include "World/Chunk.h"
#include "World/Track.h"

#include <cstdint>

LuaSystem::LuaSystem()
{
    wrapClasses();
    TrackGenerator::setEntityGeneration(&LuaSystem::generateEntities);
}

LuaSystem::~LuaSystem()
{
    TrackGenerator::setEntityGeneration(nullptr);
    Bind::ClassRegistry::destroyDefault();
}

void LuaSystem::wrapClasses()
{
    LuaWorldBindings::wrapClasses();
    LuaServiceBindings::wrapClasses();
    LuaGameBindings::wrapClasses();
}

void LuaSystem::generateEntities(Chunk& chunk, unsigned int difficulty, unsigned int /*level*/, unsigned int seed)
{
    LuaScriptCall call("EntityGenerator.lua");
    const int space = Settings<int>::the()->get("SCENE_SpaceBetweenEntities");
    const int interspace = Settings<int>::the()->get("SCENE_SpaceBetweenBlockers");
    const int specialPUs = Settings<int>::the()->get("SCENE_PowerupMultiplier");
    const bool rozeridu = Settings<bool>::the()->get("MODES_ROZERIDU_ACTIVE");

    GPUProfiler profile("Entitygerneration");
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
        call.run("entityGenerator();");
        ++trackSeed;
    }
}

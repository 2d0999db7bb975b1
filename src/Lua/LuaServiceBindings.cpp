/*
 * Registers the script classes that only have static functions: audio, debug output and the
 * statistics.
 */
#include "Lua/LuaServiceBindings.h"

#include "Audio/LuaAudio.h"
#include "Lua/Bind/Class.h"
#include "Lua/LuaDebug.h"
#include "StatsCollector.h"

#include <string>

void LuaServiceBindings::wrapClasses()
{
    Bind::Class<LuaAudio>("Audio")
        .staticFunction("play", &LuaAudio::play)
        .staticFunction("playPitch", &LuaAudio::playPitch);

    Bind::Class<LuaDebug>("Debug").staticFunction("out", &LuaDebug::message);

    Bind::Class<StatsCollector>("StatsCollector")
        .staticFunction("set", static_cast<void (*)(const std::string&, int)>(&StatsCollector::set))
        .staticFunction("count", &StatsCollector::count);
}

#pragma once

// The script classes without objects: Audio (sounds), Debug (output) and
// StatsCollector (the statistics sent with the run).
class LuaServiceBindings
{
public:
    static void wrapClasses();
};

#pragma once

// The script classes of the world model: Chunk, Track, Vec3, Entity,
// EntityType and Lane. Calls that would put the world in a broken state (a
// lane that does not exist, a missing track) are refused with a script error
// before the world sees them.
class LuaWorldBindings
{
public:
    static void wrapClasses();
};

#pragma once

class Chunk;

// The script system: registers the class table the scripts see (SLB) and runs
// the game's scripts. Each script file in "LuaScripts/" gets its own
// interpreter at its first use, kept for the rest of the process.
//
// Made once by the state manager. While it exists, the track generator hands
// every new chunk to generateEntities.
class LuaSystem
{
public:
    LuaSystem();
    // Takes the entity generation back from the track generator and destroys
    // the class table (interpreters made earlier keep theirs).
    virtual ~LuaSystem();

    LuaSystem(const LuaSystem&) = delete;
    LuaSystem& operator=(const LuaSystem&) = delete;

    // Registers every script class with its members.
    static void wrapClasses();

    // Runs entityGenerator() of "EntityGenerator.lua" once for every track of
    // the chunk, in the chunk's order, with the globals currentChunk, track,
    // laneNumber, difficulty, seed (the chunk seed plus the track's index),
    // space, interspace, specialPUs and rozeridu. The level is not used.
    static void generateEntities(Chunk& chunk, unsigned int difficulty, unsigned int level, unsigned int seed);
};

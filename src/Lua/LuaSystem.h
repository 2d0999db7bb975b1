#pragma once

#include <string>

class Chunk;
class Entity;
class Player;
class SceneGame;
class ScriptGameState;

// The script system: registers the class table the scripts see (SLB) and runs
// the game's scripts. Each script file in "LuaScripts/" gets its own
// interpreter at its first use, kept for the rest of the process.
//
// Made once by the state manager. While it exists, the track generator hands
// every new chunk to generateEntities.
//
// Every object handed to a script as a global (player, entity, state, ...)
// is nil again once the call is over: objects may be gone by the next call,
// and a script must not find an old one there.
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

    // Runs main() of the script with the globals player, entity, state, scene
    // and rozeridu: the ship hit the entity, or a rocket did.
    static void runPlayerCollisionScript(std::string script, Player* player, Entity* entity, ScriptGameState* state,
                                         SceneGame* scene);
    // Runs main() of the script with the globals player, entity1 (the rocket),
    // entity2 (what it hit) and state.
    static void runEntityCollisionScript(std::string script, Player* player, Entity* entity1, Entity* entity2,
                                         ScriptGameState* state);
    // Runs main() of the reward item's script with the globals player and
    // state: a combo was completed.
    static void runComboSuccessScript(std::string script, Player* player, ScriptGameState* state);
};

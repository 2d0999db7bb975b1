#pragma once

// The script classes of the running game: TorunaStateGame (the in-game state,
// through ScriptGameState) and ComboManager.
class LuaGameBindings
{
public:
    static void wrapClasses();
};

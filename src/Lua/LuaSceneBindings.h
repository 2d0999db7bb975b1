#pragma once

// The script classes of the scene: Player (the ship, handed to the scripts as
// `player`) and Scene (the game scene, handed as `scene`).
class LuaSceneBindings
{
public:
    static void wrapClasses();
};

#pragma once

class Entity;

// What the scripts ask of the combo manager (SLB.ComboManager): the game's
// combo manager implements it and is handed to LuaComboManager.
class ScriptComboManager
{
public:
    virtual ~ScriptComboManager() = default;
    // Starts a combo, or gives the running one more time.
    virtual void activate() = 0;
    // Reports a picked-up item.
    virtual void pickedUp(const Entity& entity) = 0;
};

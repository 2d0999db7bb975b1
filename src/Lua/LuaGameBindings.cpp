/*
 * Registers the in-game state and the combo functions as script classes.
 */
#include "Lua/LuaGameBindings.h"

#include "Lua/Bind/Class.h"
#include "Lua/LuaComboManager.h"
#include "Lua/ScriptGameState.h"
#include "World/Entity.h"

void LuaGameBindings::wrapClasses()
{
    // The native ScriptGameState appears to scripts under the name TorunaStateGame.
    Bind::Class<ScriptGameState>("TorunaStateGame")
        .method("enableHueTurn", &ScriptGameState::enableHueTurn)
        .method("enableAfterImage", &ScriptGameState::enableAfterImage)
        .method("showMessage", &ScriptGameState::showMessage)
        .method("changeSkybox", &ScriptGameState::changeSkybox);

    // Registered twice under the same name: the second adds to the first.
    Bind::Class<LuaComboManager>("ComboManager").staticFunction("pickedUp", &LuaComboManager::pickedUp);
    Bind::Class<LuaComboManager>("ComboManager").staticFunction("activate", &LuaComboManager::activate);
}

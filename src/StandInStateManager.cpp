/*
 * Builds a minimal state manager: the base class gets the hooks first, then the constructor
 * installs the combo and particle hookups and runs the create steps in a fixed order, registering
 * the settings before any state is made and ending with one placeholder main-menu state that
 * becomes current.
 */
#include "StandInStateManager.h"

#include "Combo/ComboHookup.h"
#include "Lua/LuaSystem.h"
#include "PlaceholderState.h"
#include "Renderer/ParticleHookup.h"
#include "Renderer/TextureSet.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/SettingsTable.h"

StandInStateManager::StandInStateManager(const std::shared_ptr<Keyboard>& keyboard,
                                         const std::shared_ptr<Mouse>& mouse,
                                         std::shared_ptr<const LoadingScreen> loadingScreen)
    : StateManager(keyboard, mouse, hooks()), mLoadingScreen(std::move(loadingScreen))
{
    ComboHookup::install();
    ParticleHookup::install();
    createSettings();
    createDeferredTextures();
    createRenderers();
    createScenes();
    createStates();
}

StateManagerHooks StandInStateManager::hooks()
{
    StateManagerHooks hooks;
    hooks.shareKeyboard = &WiiControllerSingleton::shareKeyboard;
    // Each hook makes a new object every time it is called.
    hooks.createLuaSystem = [] { return std::make_shared<LuaSystem>(); };
    hooks.createTextureSet = [] { return std::make_shared<TextureSet>(); };
    return hooks;
}

void StandInStateManager::createSettings()
{
    registerSettingsTable();
}

void StandInStateManager::createStates()
{
    // The placeholder gets this manager, the input devices and the loading screen it keeps on
    // show.
    insertState("StateMainMenu", std::make_shared<PlaceholderState>(this, mKeyboard, mMouse, mLoadingScreen));
    switchToState("StateMainMenu", false);
}

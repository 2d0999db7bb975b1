#pragma once

#include "StateSystem/StateManager.h"

class LoadingScreen;

// TEMPORARY: stands in for the game's state manager until the game itself is
// assembled. It registers the settings table and one placeholder state that
// keeps the loading picture on screen. In that state Escape quits and F5
// restarts the program as applying changed options will (all settings stores
// written first), so start-up, restart and shut-down can be exercised.
class StandInStateManager : public StateManager
{
public:
    // The placeholder state shows the window's loading screen.
    StandInStateManager(const std::shared_ptr<Keyboard>& keyboard,
                        const std::shared_ptr<Mouse>& mouse,
                        std::shared_ptr<const LoadingScreen> loadingScreen);

    void createSettings() override;
    void createRenderers() override {}
    void createScenes() override {}
    void createStates() override;
    void createDeferredTextures() override {}
    void restartGame(bool, bool, bool) override {}

private:
    // The script system and the Wii remote controller's keyboard; the rest of
    // the game's hooks come with the game.
    static StateManagerHooks hooks();

    std::shared_ptr<const LoadingScreen> mLoadingScreen;
};

#pragma once

#include "StateSystem/StateManager.h"

// A state manager that builds nothing and starts no runs: tests register the
// states they need themselves.
class NullStateManager : public StateManager
{
public:
    using StateManager::StateManager;
    void createSettings() override {}
    void createRenderers() override {}
    void createScenes() override {}
    void createStates() override {}
    void createDeferredTextures() override {}
    void restartGame(bool, bool, bool) override {}
};

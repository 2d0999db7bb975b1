#include "Combo/ComboHookup.h"

#include "Combo/ComboManager.h"
#include "Lua/LuaComboManager.h"
#include "Scene/ControlPlayer.h"
#include "Scene/SceneGame.h"

void ComboHookup::install()
{
    LuaComboManager::setSource([]() -> std::shared_ptr<ScriptComboManager> { return ComboManager::the(); });
    ControlPlayer::comboCheat() = [] { ComboManager::the()->activate(); };
    SceneGame::hooks().sceneReady = [](SceneGame& scene) { ComboManager::the()->setScene(&scene); };
    SceneGame::hooks().sceneGone = [](SceneGame& scene) {
        // The combo's copies and rings live in camera space and would outlive
        // the scene; the run they belonged to is over.
        auto manager = ComboManager::existing();
        if (manager && manager->mScene == &scene) {
            manager->reset();
            manager->setScene(nullptr);
        }
    };
}

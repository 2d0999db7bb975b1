#include "Scene/ControlPlayerMouse.h"

#include "Scene/Player.h"

// Flies the ship forward and runs the shared keys only: there is no steering and no firing.
void ControlPlayerMouse::update(float dt, const std::shared_ptr<Keyboard>& keyboard,
                                const std::shared_ptr<Mouse>& mouse, const std::shared_ptr<SceneGame>& scene)
{
    if (!mPaused)
        movePlayerForward(dt, scene);
    mPlayer->updatePosition();
    handleGlobalKeys(dt, keyboard, mouse, scene);
}

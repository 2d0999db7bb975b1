#pragma once

#include "Scene/ControlPlayer.h"

// The mouse control: the ship flies forward along its lane and the shared
// keys act, but it neither changes lanes nor fires.
class ControlPlayerMouse : public ControlPlayer
{
public:
    using ControlPlayer::ControlPlayer;

    void update(float dt, const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse,
                const std::shared_ptr<SceneGame>& scene) override;
};

#pragma once

#include "Scene/ControlPlayer.h"

// The ship under keyboard control: LEFT and RIGHT steer, SPACE (or a Wii
// remote's fire button) fires; a Wii balance board, when one is connected and
// stood on, steers by the weight on its right side and fires when leaned
// forward.
class ControlPlayerKeyboard : public ControlPlayer
{
public:
    // Leaning forward this far (front share in percent) fires.
    static constexpr int kBoardFireShare = 70;

    using ControlPlayer::ControlPlayer;

    void update(float dt, const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse,
                const std::shared_ptr<SceneGame>& scene) override;

    // The lane (counted from 1 at the left edge) that a right-side share of r
    // percent steers to, in a row of n lanes; 0 for a single lane.
    static int boardTargetLane(int rightShare, int laneCount);

    // Set while the board is leaned forward after it fired.
    bool mBoardFireLatch = false;

private:
    // Reads the board: true when it steers (left and right set), false when
    // the keys steer.
    bool readBalanceBoard(const std::shared_ptr<SceneGame>& scene, bool& left, bool& right);
};

/*
 * Steers the ship from a Wii balance board when one is in use and stood on, and from LEFT and
 * RIGHT otherwise. It fires from SPACE, the remote's fire flag or leaning forward on the board.
 * readBalanceBoard turns the board's right-side weight into a target lane with boardTargetLane and
 * compares it with the ship's place in its row from rowOf. update runs forward motion, steering,
 * position, the shared keys and then firing, in that order.
 */
#include "Scene/ControlPlayerKeyboard.h"

#include "Scene/Player.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "World/Lane.h"

#include <cmath>

namespace {
// Lanes in the row of the lane (itself and its left and right neighbours),
// and the lane's place in it counted from 1 at the left.
void rowOf(const Lane* lane, int& count, int& place)
{
    int leftOf = 0;
    // Each count stops at 1000, so a neighbour chain that loops cannot hang the loop.
    for (const Lane* l = lane->getLeft(); l && leftOf < 1000; l = l->getLeft())
        ++leftOf;
    int rightOf = 0;
    for (const Lane* l = lane->getRight(); l && rightOf < 1000; l = l->getRight())
        ++rightOf;
    count = leftOf + 1 + rightOf;
    place = leftOf + 1;
}
} // namespace

int ControlPlayerKeyboard::boardTargetLane(int rightShare, int laneCount)
{
    if (laneCount <= 1)
        return 0;
    if (laneCount == 2)
        return rightShare > 49 ? 2 : 1;
    if (rightShare <= 30)
        return 1;
    if (rightShare >= 70)
        return laneCount;
    // The middle shares from 31 to 69 spread over lanes 2 to n − 1. For example, with 6 lanes, a
    // share of 50 gives 2 + floor(4 · 20 / 40) = 4, and 69 gives 5.
    return 2 + static_cast<int>(std::floor(static_cast<float>(laneCount - 2) * static_cast<float>(rightShare - 30) / 40.0f));
}

bool ControlPlayerKeyboard::readBalanceBoard(const std::shared_ptr<SceneGame>& scene, bool& left, bool& right)
{
    WiiControllerSingleton* wii = wiiController();
    if (!wii->isUsingBalanceBoard())
        return false;
    int topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
    wii->getBalanceBoardValues(topLeft, topRight, bottomLeft, bottomRight);
    // Any sensor reading 0 counts as nobody standing on the board, so the keys steer.
    if (topLeft == 0 || topRight == 0 || bottomLeft == 0 || bottomRight == 0)
        return false;

    left = right = false;
    if (topLeft + topRight >= kBoardFireShare) {
        // Leaning forward fires once; leaning back re-arms.
        if (!mBoardFireLatch) {
            mBoardFireLatch = true;
            launchMissle(scene);
            activateShield(scene);
        }
        // While leaned forward, the board neither steers nor lets the keys steer, since both flags
        // stay false and the result is true.
        return true;
    }
    mBoardFireLatch = false;
    int count = 0, place = 0;
    rowOf(mPlayer->mLane, count, place);
    // The right share is the sum of the two right-hand sensors.
    const int target = boardTargetLane(topRight + bottomRight, count);
    left = target < place;
    right = target > place;
    return true;
}

void ControlPlayerKeyboard::update(float dt, const std::shared_ptr<Keyboard>& keyboard,
                                   const std::shared_ptr<Mouse>& mouse, const std::shared_ptr<SceneGame>& scene)
{
    if (!mPaused)
        movePlayerForward(dt, scene);
    // A ship with no lives or no lane is not steered, but it still moves forward and is
    // positioned.
    if (mPlayer->getLives() > 0 && mPlayer->mLane) {
        bool left = false;
        bool right = false;
        if (!readBalanceBoard(scene, left, right) && keyboard) {
            left = keyboard->isKeyPressed(KEY_LEFT);
            right = keyboard->isKeyPressed(KEY_RIGHT);
        }
        steer(dt, scene, left, right);
    }
    mPlayer->updatePosition();
    handleGlobalKeys(dt, keyboard, mouse, scene);

    // One press fires once: the remote's fire flag and SPACE may both report
    // the same press of its fire button.
    const bool spaceAlreadyActed = sharedState().acted[KEY_SPACE] && keyboard && keyboard->isKeyJustPressed(KEY_SPACE);
    const bool spacePress = keyboard && pressedOnce(*keyboard, KEY_SPACE);
    // The exchange reads and clears the remote's flag in one step, so one flag fires at most once.
    const bool remotePress = WiiControllerSingleton::mFireRocket.exchange(false);
    if (spacePress || (remotePress && !spaceAlreadyActed)) {
        launchMissle(scene);
        activateShield(scene);
    }
}

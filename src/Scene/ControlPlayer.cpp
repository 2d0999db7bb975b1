/*
 * Advances and steers the player's ship, fires its rockets and handles the shared and cheat keys.
 * Subclasses call movePlayerForward, steer, handleGlobalKeys and the fire methods from their
 * update. Press latches, the steering accumulator and the last-held directions live in one static
 * SharedState, so every control in the process shares them. steer cuts each call's dt into fixed
 * steps for movePlayerHorizontal, which keeps mLaneGoal relative to the ship's current lane. Lane
 * changes, lane ends and cheat jumps all work by setting the player's mLane and mDelta.
 */
#include "Scene/ControlPlayer.h"

#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/TuningValues.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/Settings.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Rocket.h"
#include "World/Track.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The logarithm of the speed, taken at the floor for speeds below it.
float logSpeed(float speed)
{
    // With the floor at e, the logarithm is at least 1, so dividing by it can never blow up or
    // change sign.
    return std::log(std::max(speed, ControlPlayer::kLogSpeedFloor));
}

// Search limit for walks along successor links, which may come back round.
constexpr int kMaxLaneWalk = 100000;

} // namespace

ControlPlayer::SharedState& ControlPlayer::sharedState()
{
    // A function-local static is built on first use, so it exists before any control is
    // constructed.
    static SharedState state;
    return state;
}

std::function<void()>& ControlPlayer::comboCheat()
{
    static std::function<void()> cheat;
    return cheat;
}

ControlPlayer::ControlPlayer(Player* player) : mPlayer(player)
{
    // Until the game state sets the tuning values itself, the first control
    // takes them from the settings, once per process.
    static const bool tuningLoaded = (loadTuningValuesFromSettings(), true);
    (void)tuningLoaded;
    // A missing setting leaves the pointer empty. laneWidth and navigationSpeed then fall back to
    // 2 and 10.
    mLaneWidth = Settings<float>::the()->getSetting("SCENE_LaneWidth");
    mNavigationSpeed = Settings<float>::the()->getSetting("PLAYER_NavigationSpeed");
    init();
}

ControlPlayer::~ControlPlayer()
{
    mLaneWidth.reset();
    mNavigationSpeed.reset();
}

WiiControllerSingleton* ControlPlayer::wiiController() const
{
    return mWii ? mWii : WiiControllerSingleton::Instance();
}

float ControlPlayer::laneWidth() const
{
    return mLaneWidth ? mLaneWidth->attribute->value : 2.0f;
}

float ControlPlayer::navigationSpeed() const
{
    return mNavigationSpeed ? mNavigationSpeed->attribute->value : 10.0f;
}

bool ControlPlayer::pressedOnce(const Keyboard& keyboard, eKey key)
{
    // The latch is per key and shared by all controls. It is cleared on any call where the key is
    // no longer just pressed, which arms the next press.
    bool& acted = sharedState().acted[key];
    if (!keyboard.isKeyJustPressed(key)) {
        acted = false;
        return false;
    }
    if (acted)
        return false;
    acted = true;
    return true;
}

void ControlPlayer::movePlayerForward(float dt, const std::shared_ptr<SceneGame>&)
{
    Player& player = *mPlayer;
    if (!player.mLane)
        return;
    const float s = player.getSpeed();
    float acceleration;
    if (player.getLives() != 0) {
        // Acceleration falls with the logarithm of speed. For example, at speed 20, log ≈ 3.0, so
        // the ship gains playerAcceleration / 3 per second.
        acceleration = playerAcceleration / logSpeed(s);
    } else {
        // No lives left: the ship slows towards 0.05 and levels out.
        acceleration = 0.1f - (s + 0.05f);
        player.mBank *= 0.9f;
    }

    const Track* track = player.mLane->getTrack();
    // For example, track level 3 gives a cap of 66. A speed at or above the cap, for example after
    // the F8 cheat, is set back to the cap.
    const float cap = 2.0f * static_cast<float>(track ? track->getLevel() : 0) + 60.0f;
    // The last step below the cap ends at the cap, not beyond it.
    player.setSpeed(cap > s ? std::min(s + acceleration * dt, cap) : cap);
    const float speed = player.getSpeed();

    // mDelta is the fraction of the lane covered, and getInvLength turns distance into that
    // fraction. On moving to a successor, any overshoot past 1 is dropped.
    player.mDelta += dt * speed * player.mLane->getInvLength();
    if (player.mDelta > 1.0f) {
        if (Lane* next = player.mLane->getSuccessor()) {
            player.mLane = next;
            player.mDelta = 0.0f;
        } else {
            // With no successor, the ship waits at the lane's end.
            player.mDelta = 1.0f;
        }
    }

    track = player.mLane->getTrack();
    const bool wormhole = track && track->getType() == -1;
    // The drain is scaled by dt and grows with the logarithm of the current speed.
    const float drain = dt * (-laneFadeoutConst - logSpeed(speed) * laneFadeoutPerSpeed);
    for (unsigned int i = 0; i < player.getBarCount(); ++i) {
        if (wormhole)
            player.changeBar(i, player.mDelta / static_cast<float>(std::max(1u, track->getPolylineResolution())));
        else
            player.changeBar(i, drain);
    }

    const float multiplier = player.getScoreMultiplier();
    // Score grows with distance flown: for example, speed 50 for 0.01 s at multiplier 1 adds 5.
    player.changeScore(dt * speed * 10.0f * multiplier);
    player.mFlightTime += dt;
}

void ControlPlayer::movePlayerHorizontal(float dt, const std::shared_ptr<SceneGame>&, bool left, bool right)
{
    Player& player = *mPlayer;
    Lane* lane = player.mLane;
    if (!lane)
        return;
    SharedState& shared = sharedState();
    const float w = laneWidth();
    float& x = player.mLocalOffset.x;
    int& goal = mLaneGoal;

    // Requests keep the goal one to two lanes ahead of the ship while held.
    const float d = static_cast<float>(goal) - x / w;
    // For example, with w = 2, x = 0.5 and goal 1, d = 0.75, so a held RIGHT raises the goal to 2.
    // The next call sees d = 1.75 and stops raising it.
    if (right && d <= 1.0f)
        ++goal;
    if (left && d >= -1.0f)
        --goal;

    // A release completes the first lane change of its press; after a
    // switch it settles in the new lane unless the ship is well on its way
    // to the next one.
    if (shared.lastRight && !right)
        goal = (x > 0.3f || !shared.switchedLane) ? 1 : 0;
    if (shared.lastLeft && !left)
        goal = (x < -0.3f || !shared.switchedLane) ? -1 : 0;
    // Once both keys are up, the next release again counts as the first lane change of its press.
    if (!left && !right)
        shared.switchedLane = false;
    shared.lastLeft = left;
    shared.lastRight = right;

    // Only lanes that exist.
    if (goal > 0 && !lane->getRight())
        goal = 0;
    else if (goal > 1 && !lane->getRight()->getRight())
        goal = 1;
    else if (goal < 0 && !lane->getLeft())
        goal = 0;
    else if (goal < -1 && !lane->getLeft()->getLeft())
        goal = -1;

    // A proportional-derivative steering command drives the bank, and the
    // bank of the step before drives the sideways motion.
    const float error = static_cast<float>(goal) - x / w;
    // The command is proportional error plus 6.6 times its change since the last step, which damps
    // overshoot. It is then limited to full bank either way.
    float command = error + 6.6f * (error - mLastSteerError);
    mLastSteerError = error;
    command = std::clamp(command, -1.0f, 1.0f);
    const float bank = player.mBank;
    if (std::fabs(command - bank) > 0.0001f) {
        const float clamped = std::clamp(bank, -1.0f, 1.0f);
        // Bank moves towards the command at a rate of 4 per second. For example, with dt 0.01,
        // bank 0 and command 1, bank becomes 0.04.
        player.mBank = clamped + 4.0f * dt * (command - clamped);
    } else {
        player.mBank = command;
    }
    // bank holds the value from before the update above. For example, at speed 50, navigation
    // speed 10 and bank 1, one 0.01 s step moves x by 0.3.
    x += 2.0f * dt * (0.1f * player.getSpeed() + navigationSpeed()) * bank;

    // At the road's edge, a goal past it is dropped once the ship has drifted that way.
    if (!lane->getRight() && x > 0.0f && goal > 0)
        goal = 0;
    if (!lane->getLeft() && x < 0.0f && goal < 0)
        goal = 0;

    const float half = w / 2.0f;
    // Crossing half a lane width hands the ship to the neighbour and puts it at that lane's near
    // edge. The goal shifts by one because it is counted from the current lane.
    if (x > half && lane->getRight()) {
        player.mLane = lane->getRight();
        x = -half;
        shared.switchedLane = true;
        --goal;
    } else if (x < -half && lane->getLeft()) {
        player.mLane = lane->getLeft();
        x = half;
        shared.switchedLane = true;
        ++goal;
    }
}

void ControlPlayer::steer(float dt, const std::shared_ptr<SceneGame>& scene, bool left, bool right)
{
    float& accumulator = sharedState().accumulator;
    // The accumulator is shared, so a remainder from one control carries into the next call of any
    // control.
    accumulator += dt;
    // Only a remainder strictly greater than one step runs. For example, dt 0.025 runs two 0.01
    // steps and leaves 0.005 for the next call.
    while (accumulator > kSteeringStep) {
        movePlayerHorizontal(kSteeringStep, scene, left, right);
        accumulator -= kSteeringStep;
    }
}

void ControlPlayer::handleGlobalKeys(float, const std::shared_ptr<Keyboard>& keyboard,
                                     const std::shared_ptr<Mouse>&, const std::shared_ptr<SceneGame>&)
{
    if (!keyboard)
        return;
    // F5 works with cheats on or off. The rest below needs MODES_CHEATS_ACTIVE.
    if (pressedOnce(*keyboard, KEY_F5))
        wiiController()->connectWiiMote(2, false);
    if (!Settings<bool>::the()->get("MODES_CHEATS_ACTIVE"))
        return;

    Player& player = *mPlayer;
    // F7 and F8 read the held state, not pressedOnce, so they act on every sub-step while held.
    if (keyboard->isKeyPressed(KEY_F7)) {
        player.mCheated = true;
        const float s = player.getSpeed();
        // This sets speed to 0.99 s − 0.02. For example, 50 becomes 49.48. A result below zero is
        // raised to 0.
        if (player.setSpeed(s + (-0.01f * s - 0.02f)) < 0.0f)
            player.setSpeed(0.0f);
    }
    if (keyboard->isKeyPressed(KEY_F8)) {
        player.mCheated = true;
        const float s = player.getSpeed();
        // This sets speed to 1.01 s + 0.02. For example, 50 becomes 50.52.
        player.setSpeed(s + (0.01f * s + 0.02f));
    }
    if (pressedOnce(*keyboard, KEY_F11)) {
        player.mCheated = true;
        player.setLives(player.getLives() + 100);
    }
    if (pressedOnce(*keyboard, KEY_K)) {
        player.mCheated = true;
        if (comboCheat())
            comboCheat()();
    }
    if (pressedOnce(*keyboard, KEY_M)) {
        player.mCheated = true;
        player.changeMissile(1);
    }
    if (pressedOnce(*keyboard, KEY_O)) {
        player.mCheated = true;
        // On to the first lane of the chain that lies in another chunk.
        if (Lane* lane = player.mLane; lane && lane->getTrack()) {
            const Chunk* here = lane->getTrack()->getChunk();
            Lane* next = lane->getSuccessor();
            // Lanes without a track are passed over. The walk stops at the end of the chain or
            // after kMaxLaneWalk links, so a cycle within one chunk cannot hang it.
            for (int i = 0; next && i < kMaxLaneWalk; ++i, next = next->getSuccessor()) {
                if (next->getTrack() && next->getTrack()->getChunk() != here) {
                    player.mLane = next;
                    player.mDelta = 0.0f;
                    break;
                }
            }
        }
    }
    if (pressedOnce(*keyboard, KEY_F4)) {
        auto ints = Settings<int>::the();
        // This toggles PLAYER_Controller between 0 and 1. It needs cheats on but does not mark the
        // player as cheating.
        ints->set("PLAYER_Controller", (ints->get("PLAYER_Controller") + 1) % 2);
    }
}

void ControlPlayer::launchMissle(const std::shared_ptr<SceneGame>& scene)
{
    Player& player = *mPlayer;
    // A count of 0 or below holds no rocket.
    if (player.getMissile() <= 0 || !scene || !player.mLane)
        return;
    const std::shared_ptr<EntityType> type = Kit::Resource::NameManager<EntityType>::the()->query("Rocket");
    if (!type) {
        Kit::Utils::error() << "ControlPlayer::launchMissle: no entity type \"Rocket\"" << std::endl;
        return;
    }
    // The trail is the scene's fourth particle system. If the scene has fewer, the rocket gets
    // none.
    ParticleEmitter* trail = scene->mParticleSystems.size() > 3 ? scene->mParticleSystems[3].get() : nullptr;
    auto rocket = std::make_unique<Rocket>(player.getPositionMatrix(), player.mLane, player.mDelta, type.get(), trail);
    // A rocket starts at one and a half times the ship's speed, from the ship's lane and position
    // along it.
    rocket->mSpeed = 1.5f * player.getSpeed();
    // The scene owns the rocket from here on, through its free entities.
    Rocket* flying = rocket.release();
    scene->mEntities.push_back(flying);
    scene->mMovingEntities.push_back(flying);
    scene->mFreeEntities.push_back(flying);
    player.changeMissile(-1);

    // A sample that cannot be loaded only skips the sound. The rocket is already launched.
    if (auto sample = Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile("RocketLaunch.wav", "Audio/")))
        sample->play(false, 1.0f, 1.0f, CHANNEL_EFFECTS, 0.0f, 0.0f, 0.0f);
}

void ControlPlayer::activateShield(const std::shared_ptr<SceneGame>&)
{
    // A held shield is used up: it becomes invincibility and the shield flag is cleared.
    if (!mPlayer->getShield())
        return;
    mPlayer->setInvincible();
    mPlayer->setShield(false);
}

void ControlPlayer::setPlayerToEnd(const std::shared_ptr<SceneGame>&)
{
    Lane* lane = mPlayer->mLane;
    if (!lane)
        return;
    // The set of visited lanes stops the walk on a cycle. The ship then ends on the last lane
    // before the repeat.
    std::unordered_set<Lane*> seen{lane};
    while (Lane* next = lane->getSuccessor()) {
        if (!seen.insert(next).second)
            break;
        lane = next;
    }
    mPlayer->mLane = lane;
    mPlayer->mDelta = 1.0f;
}

void ControlPlayer::setPlayerToEndOfNextTrack(const std::shared_ptr<SceneGame>&)
{
    // This moves just one link. With no successor, the ship stays as it was.
    if (mPlayer->mLane && mPlayer->mLane->getSuccessor()) {
        mPlayer->mLane = mPlayer->mLane->getSuccessor();
        mPlayer->mDelta = 1.0f;
    }
}

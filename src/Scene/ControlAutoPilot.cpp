#include "Scene/ControlAutoPilot.h"

#include "Keyboard.h"
#include "Scene/ControlPlayer.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/CollisionDetection.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"
#include "World/Lane.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

float ControlAutoPilot::timeWentBy = 0.0f;

namespace {

std::unique_ptr<ControlAutoPilot>& instance()
{
    static std::unique_ptr<ControlAutoPilot> pilot;
    return pilot;
}

// The colour code of the blockers.
constexpr int kBlockerColor = 0;
constexpr int kProbeSteps = 10;
// Seconds per probe step at speed 1: 5 units along the lane.
constexpr float kProbeStep = 5.0f;
constexpr int kMovesPerStep = 5;
// Slack around the probe's box for the rounding of the contact test.
constexpr float kBoxMargin = 1.0f;

} // namespace

ControlAutoPilot* ControlAutoPilot::Instance()
{
    if (!instance())
        instance() = std::make_unique<ControlAutoPilot>();
    return instance().get();
}

void ControlAutoPilot::dispose()
{
    instance().reset();
}

int blockerCloseby(const std::shared_ptr<SceneGame>& scene, bool left, bool right)
{
    if (!scene || !scene->mPlayer || !scene->mPlayer->mLane)
        return ControlAutoPilot::kNoBlocker;
    Player& player = *scene->mPlayer;
    Lane* lane = player.mLane;
    if (left)
        lane = lane->getLeft() ? lane->getLeft() : lane;
    else if (right)
        lane = lane->getRight() ? lane->getRight() : lane;

    const auto makeProbe = [&player, lane] {
        auto probe = std::make_unique<EntityLane>(player.getEntityType(), player.getPositionMatrix(), lane,
                                                  player.mDelta);
        probe->setScale(player.getScale());
        probe->mSpeed = 1.0f;
        probe->mAcceleration = 0.0f;
        probe->mMaxSpeed = 1.0f;
        probe->mTimer = 0.0f;
        return probe;
    };

    // The box around every place the probe will be. Only the blockers that
    // can reach into it are tested move by move: the scene holds thousands of
    // colliders, the probe's path passes a handful.
    std::unique_ptr<EntityLane> probe = makeProbe();
    glm::vec3 low = probe->getPositionVector();
    glm::vec3 high = low;
    for (int move = 0; move < kProbeSteps * kMovesPerStep; ++move) {
        probe->update(kProbeStep / kMovesPerStep);
        low = glm::min(low, probe->getPositionVector());
        high = glm::max(high, probe->getPositionVector());
    }
    const float probeRadius = CollisionDetection::radius(*probe);
    std::vector<Entity*> blockers;
    for (Entity* collider : scene->mColliders) {
        const EntityType* type = collider ? collider->getEntityType() : nullptr;
        if (!type || type->getColor() != kBlockerColor)
            continue;
        const glm::vec3 at = collider->getPositionVector();
        const glm::vec3 reach(probeRadius + CollisionDetection::radius(*collider) + kBoxMargin);
        if (glm::all(glm::greaterThanEqual(at, low - reach)) && glm::all(glm::lessThanEqual(at, high + reach)))
            blockers.push_back(collider);
    }
    if (blockers.empty())
        return ControlAutoPilot::kNoBlocker;

    probe = makeProbe();
    std::vector<Entity*> hits;
    // Each 5-unit step is swept in 1-unit moves: a probe of the ship's size
    // tested only at the step's end would pass by blockers between two steps.
    for (int i = 0; i < kProbeSteps; ++i) {
        for (int move = 0; move < kMovesPerStep; ++move) {
            probe->update(kProbeStep / kMovesPerStep);
            CollisionDetection::check(probe.get(), blockers, hits);
            if (!hits.empty())
                return i;
        }
    }
    return ControlAutoPilot::kNoBlocker;
}

void ControlAutoPilot::update(float dt, const std::shared_ptr<SceneGame>& scene)
{
    timeWentBy += dt;
    if (timeWentBy < 1.0f)
        return;
    timeWentBy = 0.0f;
    if (!scene || !scene->mPlayer || !scene->mPlayer->mLane)
        return;

    auto keyboard = std::make_shared<Keyboard>();
    // The autopilot flies by pressing keys, so the keyboard control is the one
    // that can follow it, whatever control PLAYER_Controller names.
    const std::shared_ptr<ControlPlayer> control = scene->mPlayerControls[kKeyboardControl];

    keyboard->setKeyPressed(KEY_SPACE);
    const int leftAhead = blockerCloseby(scene, true, false);
    const int rightAhead = blockerCloseby(scene, false, true);
    const int ownAhead = blockerCloseby(scene, false, false);

    const Lane* lane = scene->mPlayer->mLane;
    if (ownAhead == kNoBlocker) {
        // Nothing ahead: now and then change lanes anyway, into a free one.
        const int k = static_cast<int>(std::ceil(static_cast<float>(std::rand()) * dt));
        if (k % 5 == 0) {
            if (std::rand() % 2 == 0 && leftAhead > kFreeLane)
                keyboard->setKeyPressed(KEY_LEFT);
            else if (rightAhead > kFreeLane)
                keyboard->setKeyPressed(KEY_RIGHT);
        }
    } else if (lane->getLeft() && leftAhead > kFreeLane) {
        keyboard->setKeyPressed(KEY_LEFT);
    } else if (lane->getRight()) {
        keyboard->setKeyPressed(KEY_RIGHT);
    }

    if (!control)
        return;
    // Steering, shared keys and firing, but no second forward step this frame.
    control->mPaused = !control->mPaused;
    ControlPlayer::forgetPresses();
    control->update(dt, keyboard, nullptr, scene);
    control->mPaused = !control->mPaused;
}

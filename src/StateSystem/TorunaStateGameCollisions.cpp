/*
 * Turns the hits of one movement sub-step into effects. Each hit of the ship or of a rocket runs
 * the entity's Lua collision script and emits particle bursts through the frontend. It also takes
 * entities out of the scene and out of the caller's collider list, so later tests in the same
 * sub-step skip them. An entity's kind is read from its type's colour index. For each rocket,
 * mRocketOverlaps keeps the pass-through entities it overlapped in the previous call, so such an
 * entity counts once while it stays in the hit list. That entry is dropped when the rocket is
 * destroyed.
 */
#include "StateSystem/TorunaStateGame.h"

#include "Kit/Utils/Log.h"
#include "Lua/LuaSystem.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/AttributeManager.h"
#include "World/EntityLane.h"
#include "World/EntityType.h"

#include <algorithm>

namespace {

constexpr int kBlocker = 0;
constexpr int kBlackItem = 7;
constexpr int kSpeedDownDecal = 12;
constexpr int kCoin = 14;
constexpr int kLevel = 17;
constexpr int kWormhole = 18;
constexpr int kStargate = 46;
constexpr int kRocketSystem = 0;
constexpr int kHappyBurst = 2;
constexpr int kSadBurst = 4;

// An entity without a type gets -1, which matches no kind constant, so the rocket handler treats
// it as an ordinary target.
int kindOf(const Entity* entity)
{
    const EntityType* type = entity->getEntityType();
    return type ? type->getColor() : -1;
}

// Kinds a rocket passes without taking them out of the world.
bool rocketPassesThrough(int kind) { return kind == kSpeedDownDecal || kind == kLevel || kind == kWormhole; }

// Only the first occurrence is erased; an entity not in the list leaves it unchanged.
void removeFirst(std::vector<Entity*>& list, const Entity* entity)
{
    const auto it = std::find(list.begin(), list.end(), entity);
    if (it != list.end())
        list.erase(it);
}

// The type's colour as the particle system takes it: uniform when red is 0 or more.
void takeTypeColor(GameFrontend& frontend, int system, const EntityType& type)
{
    frontend.setParticleColor(system, type.color.r >= 0.0f ? 1 : 0, glm::vec3(type.color));
}

} // namespace

void TorunaStateGame::handlePlayerCollisions(const std::vector<Entity*>& hits, std::vector<Entity*>& colliders)
{
    if (hits.empty())
        return;
    Player& player = *mScene->mPlayer;
    // The flight direction is the negated, normalized third column of the lane sample at 0; the
    // bursts drift along it at the ship's speed.
    const glm::vec3 forward = -glm::normalize(glm::vec3(player.getLaneSample(0.0f)[2]));
    const unsigned int multiplier = AttributeManager::get<unsigned int>("ScoreMultiplierPercentage")->value;
    // The score multiplier percentage doubles as the particle count of the disk bursts, so 150
    // gives 150 particles.
    const int particles = static_cast<int>(multiplier);
    const unsigned int livesBefore = player.mLives;

    for (Entity* entity : hits) {
        const EntityType* type = entity->getEntityType();
        // An entity without a type or script name is neither scripted nor deleted, and it stays in
        // colliders.
        if (!type || type->scriptName.empty())
            continue;
        const int kind = type->getColor();
        const glm::vec3 at(entity->getModelMatrix()[3]);
        const glm::vec3 velocity = forward * player.mSpeed;
        if (kind == kBlocker) {
            wii()->mRumble = 200;
            mFrontend->emitExplosion(kSadBurst, 60, at, 15.0f, 0.8f, 0.5f, 1.5f, velocity);
            mFrontend->setParticleColor(kSadBurst, 0, glm::vec3(-1.0f));
        } else if (kind >= 1 && kind <= 6) {
            // Kinds 1 to 6 map to bars 0 to 5: a bar above one half gives the happy burst,
            // otherwise the sad one.
            const int system = player.getBar(static_cast<unsigned int>(kind - 1)) > 0.5f ? kHappyBurst : kSadBurst;
            mFrontend->emitExplosionDisk(system, particles, at, forward, 5.0f, 0.15f, 0.5f, 2.5f, velocity);
            takeTypeColor(*mFrontend, system, *type);
        } else if (kind != kSpeedDownDecal && kind != kCoin) {
            mFrontend->emitExplosionDisk(kHappyBurst, particles, at, forward, 5.0f, 0.15f, 0.5f, 3.0f, velocity);
            takeTypeColor(*mFrontend, kHappyBurst, *type);
        }
        LuaSystem::runPlayerCollisionScript(type->scriptName, &player, entity, this, mScene.get());
        mScene->deleteEntity(entity, true);
        removeFirst(colliders, entity);
    }

    // Comparing with the lives counted before the loop catches a loss from any script of this
    // call, and reacts to it once.
    if (player.mLives < livesBefore) {
        player.mShake = 1.0f;
        mFrontend->clearAfterImage();
        mAfterImageTimer = std::max(1.0f, mAfterImageTimer);
    }
}

void TorunaStateGame::rocketExplosion(EntityLane* rocket, int count)
{
    const float speed = mScene->mPlayer->mSpeed;
    const glm::vec3 velocity = glm::vec3(rocket->getPositionMatrix()[2]) * (-0.5f * speed);
    mFrontend->emitExplosion(kRocketSystem, count, rocket->getPositionVector(), 4.0f, 1.0f, 0.5f, 0.5f, velocity);
}

void TorunaStateGame::handleEntityLaneCollisions(EntityLane* rocket, const std::vector<Entity*>& hits,
                                                 std::vector<Entity*>& colliders)
{
    // Entities the rocket passes through count once per overlap, not once
    // per sub-step.
    std::set<Entity*>& overlapping = mRocketOverlaps[rocket];
    std::set<Entity*> stillOverlapping;
    Player* player = mScene->mPlayer.get();
    // Set once the rocket has exploded. Later hits of this call still run, but they neither
    // explode the rocket again nor lower its count.
    bool done = false;

    for (Entity* entity : hits) {
        const int kind = kindOf(entity);
        if (rocketPassesThrough(kind)) {
            stillOverlapping.insert(entity);
            // An entity already overlapped in the previous call is not counted again. Leaving the
            // hit list for one call ends the overlap, so re-entering counts anew.
            if (overlapping.count(entity))
                continue;
        } else {
            removeFirst(colliders, entity);
        }
        // A rocket already destroyed in this call is handed to no script.
        Entity* asRocket = done ? nullptr : rocket;
        if (kind == kBlocker) {
            LuaSystem::runEntityCollisionScript("EntityCollision.lua", player, asRocket, entity, this);
            if (!done) {
                rocketExplosion(rocket, 131);
                done = true;
            }
        } else if (kind == kBlackItem) {
            LuaSystem::runEntityCollisionScript("EntityCollision.lua", player, asRocket, entity, this);
        } else if (!rocketPassesThrough(kind) && kind != kStargate) {
            const EntityType* type = entity->getEntityType();
            LuaSystem::runPlayerCollisionScript(type ? type->scriptName : std::string(), player, entity, this,
                                                mScene.get());
        }
        if (!done) {
            // Each counted hit lowers the count, floored at -1, and the rocket explodes only when
            // the count lands on exactly 0. From kRocketHits (10) it takes ten hits, and a count
            // already at 0 or below never explodes this way.
            rocket->mHitsLeft = std::max(-1, rocket->mHitsLeft - 1);
            if (rocket->mHitsLeft == 0) {
                rocketExplosion(rocket, 50);
                done = true;
            }
        }
        // A stargate is taken out of colliders but stays in the world, and no script runs for it.
        if (!rocketPassesThrough(kind) && kind != kStargate)
            mScene->deleteEntity(entity, true);
        Kit::Utils::debug() << "oh noes!\n";
    }

    if (done) {
        // The map entry is erased before the rocket is deleted, so no entry keyed by a deleted
        // rocket remains; overlapping is not used after this.
        mRocketOverlaps.erase(rocket);
        mScene->deleteEntity(rocket, true);
    } else {
        overlapping.swap(stillOverlapping);
    }
}

/*
 * Runs the colour combo. The constructor registers the display's entity types by name and makes
 * the time bar. activate lays out rings and signs and draws the target colours and the reward.
 * pickedUp sends matching copies toward their slots through fly-in animators, and update drives
 * the clock, the time-out, the flights and the success animation. Arrived flights fill
 * mCollectedEntities; when it reaches the combo length a success coordinator takes over, and when
 * that finishes the state is reset and the reward's script runs. Animators hold raw pointers into
 * the owning entity lists, so every teardown clears the animators first.
 */
#include "Combo/ComboManager.h"

#include "Audio/ChannelType.h"
#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Lua/LuaSystem.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/Entity.h"
#include "World/EntityResourceLoaderKit.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/ParticleEmitter.h"
#include "World/Track.h"

#include <cmath>
#include <cstdlib>

namespace {

// One display type: the name it is registered under, the model file loaded for it and its colour.
struct DisplayType
{
    const char* name;
    const char* model;
    glm::vec4 color;
};

// The four display types, added to the name registry by createDisplayResources and queried back by
// name afterwards.
constexpr DisplayType kDisplayTypes[] = {
    {"ComboRing", "Ring.obj", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"ComboPlus", "Add.obj", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"ComboEquals", "Eq.obj", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"ComboTimeBar", "Box.obj", {0.5f, 0.5f, 0.5f, 0.0f}},
};

// generateReward picks from these with rand() % 5, so the count in that call must match this list.
const char* const kRewardNames[] = {"ItemRocket", "ItemLife", "ItemRainbow", "ItemShield", "ItemCoin"};

// A random number in [0, 1) as the display spins use it.
float unitRandom()
{
    return static_cast<float>(std::rand()) / 2147483648.0f;
}

} // namespace

ComboManager::ComboManager()
{
    // The models are bound to the program that draws the display.
    EntityResourceLoaderKit loader("ComboRings.vsh", "ComboRings.fsh", "Lighting.fsh");
    createDisplayResources(loader);
}

ComboManager::ComboManager(EntityResourceLoader& loader)
{
    createDisplayResources(loader);
}

ComboManager::~ComboManager()
{
    // The animators go before the entities they point at.
    mFlyInAnimators.clear();
    // The success coordinator is cleared too; it holds raw pointers to the collected copies, the
    // rings and the signs.
    mSuccessCoordinators.clear();
}

void ComboManager::createDisplayResources(EntityResourceLoader& loader)
{
    // The types go into the process-wide name registry, where generateReward also looks up its
    // reward types; the members are queried back by name once all are added.
    auto& registry = *Kit::Resource::NameManager<EntityType>::the();
    for (const DisplayType& row : kDisplayTypes) {
        // Every type shares white.png, so the row's colour under the coloured material alone sets
        // its look.
        auto type = std::make_shared<EntityType>(loader.loadModel(row.model), loader.loadTexture("white.png"), 1.0f,
                                                 std::string(), glm::mat4(1.0f), EntityType::MATERIAL_COLORED,
                                                 row.color, -1, EntityType::ENTITY_DEFAULT);
        registry.add(row.name, std::move(type));
    }
    mRingType = registry.query("ComboRing");
    mPlusType = registry.query("ComboPlus");
    mEqualsType = registry.query("ComboEquals");
    mTimeBarType = registry.query("ComboTimeBar");
    // The time bar is the only display entity made here; rings and signs are made per combo by
    // activate. Its scale stretches it to 4 units wide and 0.1 high.
    mTimeBar = makeDisplayEntity(mTimeBarType, {0.0f, kTimeBarY, kRowZ});
    mTimeBar->setScale({4.0f, 0.1f, 0.1f});
}

float ComboManager::slotX(unsigned int slot, unsigned int length)
{
    if (length < 2)
        return 0.0f;
    // Slots spread evenly over 7.4 units centred on 0: for length 3, slots 0, 1 and 2 sit at -3.7,
    // 0.0 and 3.7. A length below 2 puts the single slot at 0 and avoids dividing by zero.
    return static_cast<float>(slot * 7.4 / (length - 1) - 3.7);
}

float ComboManager::pickupPitch(unsigned int slot, unsigned int length)
{
    if (length < 2)
        return 1.0f;
    // share runs from 0 to 1 across the slots: for length 4, slot 1 gives 1/3 and a pitch of about
    // 1.167, and slot 3 gives 1.5.
    const float share = static_cast<float>(slot) / static_cast<float>(length - 1);
    return static_cast<float>(1.0 + 0.5 * share);
}

std::unique_ptr<Entity> ComboManager::makeDisplayEntity(const std::shared_ptr<EntityType>& type,
                                                        const glm::vec3& position) const
{
    glm::mat4 matrix(1.0f);
    // The position fills the translation column, leaving the rotation as identity and the scale as
    // 1. The entity gets the type's raw pointer, which the manager's shared type members keep
    // alive.
    matrix[3] = glm::vec4(position, 1.0f);
    return std::make_unique<Entity>(type.get(), matrix);
}

void ComboManager::activate()
{
    // While a combo runs or its success animation plays, activation only adds kExtraSeconds to the
    // limit and starts no new row.
    if (mActive || !mSuccessCoordinators.empty()) {
        mTimeLimit += kExtraSeconds;
        return;
    }
    // The length is 3 to 5, and the limit is 4 s per ring plus 1 to 5 s: a length of 4 gets 17 to
    // 21 s.
    mComboLength = 3 + static_cast<unsigned int>(std::rand() % 3);
    mElapsedTime = 0.0f;
    mTimeLimit = static_cast<float>(4 * mComboLength + 1 + static_cast<unsigned int>(std::rand() % 5));

    for (unsigned int i = 0; i < mComboLength; ++i)
        mTargetComboEntities.push_back(makeDisplayEntity(mRingType, {slotX(i, mComboLength), kRowY, kRowZ}));
    for (unsigned int i = 0; i + 1 < mComboLength; ++i) {
        // Each plus sits midway between neighbouring rings. For length 3 the pluses are at -1.85
        // and 1.85, and the equals sign is at (3.7 + 7.0) / 2 = 5.35, between the last ring and
        // the reward spot.
        const float x = (slotX(i + 1, mComboLength) + slotX(i, mComboLength)) * 0.5f;
        mSignEntities.push_back(makeDisplayEntity(mPlusType, {x, kRowY, kRowZ}));
    }
    const float equalsX = (slotX(mComboLength - 1, mComboLength) + kRewardX) * 0.5f;
    mSignEntities.push_back(makeDisplayEntity(mEqualsType, {equalsX, kRowY, kRowZ}));

    generateTargetCombo();
    generateReward();
    playSound("ComboStart.wav", 1.0f);
    mActive = true;
    mVisible = true;
}

void ComboManager::generateTargetCombo()
{
    // Each colour is an index below mNumColors; the row is also written to the debug log.
    mTargetCombo.clear();
    auto& log = Kit::Utils::debug();
    log << "New color combo:";
    for (unsigned int i = 0; i < mComboLength; ++i) {
        mTargetCombo.push_back(getRandomColor());
        log << " " << mTargetCombo.back();
    }
    log << std::endl;
}

void ComboManager::generateReward()
{
    // A name the registry lacks leaves mReward null, and advanceSuccess then grants nothing.
    const char* name = kRewardNames[std::rand() % 5];
    mReward = Kit::Resource::NameManager<EntityType>::the()->query(name);
    if (!mReward)
        Kit::Utils::warning() << "ComboManager: the reward type " << name
                              << " is not registered; this combo gives no reward" << std::endl;
}

int ComboManager::getCurrentlyNeededColor() const
{
    // Checking both bounds means a filled row or an emptied mTargetCombo gives -1 instead of an
    // out-of-range read.
    if (mCurrentIndex < mComboLength && mCurrentIndex < mTargetCombo.size())
        return static_cast<int>(mTargetCombo[mCurrentIndex]);
    return -1;
}

void ComboManager::pickedUp(const Entity& entity)
{
    if (!mActive)
        return;
    const int needed = getCurrentlyNeededColor();
    const EntityType* type = entity.getEntityType();
    // Type colours are one-based and combo colours zero-based: a needed colour of 2 matches a type
    // colour of 3. Pickups outside an active combo, or of entities without a type, are ignored.
    if (needed < 0 || !type || type->getColor() != needed + 1)
        return;

    // The copy's octree data item is cleared; it is drawn only from the manager's lists.
    std::unique_ptr<Entity> copy = entity.getCopyForAnimation();
    copy->setSpoctreeDataitem(nullptr);
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // Rejection sampling: points are drawn in the cube from -1 to 1 until one lies inside the unit
    // ball, so the axis direction is not biased toward the cube's corners.
    do {
        a = unitRandom() * 2.0f - 1.0f;
        b = unitRandom() * 2.0f - 1.0f;
        c = unitRandom() * 2.0f - 1.0f;
    } while (std::sqrt(a * a + b * b + c * c) > 1.0f);
    copy->setRotationAxis({c, b, a});
    // The spin speed lies between 0.2 and 0.7.
    copy->setRotationSpeed(unitRandom() * 0.5f + 0.2f);

    // The raw pointer is taken before the move. From here mPickedEntities owns the copy, and the
    // animator only refers to it.
    Entity* flying = copy.get();
    mPickedEntities.push_back(std::move(copy));
    // The flight starts where the original sits in camera space and ends at the slot being filled;
    // the pickup sound's pitch rises with each slot.
    const glm::vec3 start = cameraSpacePosition(entity);
    playSound("ComboPickup.wav", pickupPitch(mCurrentIndex, mComboLength));
    mFlyInAnimators.emplace_back(flying, start, glm::vec3(slotX(mCurrentIndex, mComboLength), kRowY, kRowZ),
                                 kFlyInSeconds);
    // The index advances at pickup, not at arrival, so quick pickups fly to different slots while
    // earlier copies are still in flight.
    ++mCurrentIndex;
}

glm::vec3 ComboManager::cameraSpacePosition(const Entity& entity) const
{
    // Without a scene or a camera, the flight starts at the camera origin.
    if (!mScene)
        return glm::vec3(0.0f);
    const auto camera = mScene->getCamera();
    if (!camera)
        return glm::vec3(0.0f);
    const glm::mat4 modelView = camera->getViewMatrix() * entity.getModelMatrix();
    // Column 3 of view × model is the entity's origin in camera space.
    return glm::vec3(modelView[3]);
}

bool ComboManager::playerInWormhole() const
{
    if (!mScene || !mScene->mPlayer)
        return false;
    const Lane* lane = mScene->mPlayer->getPositionLane();
    const Track* track = lane ? lane->getTrack() : nullptr;
    // Only a track of type -1 under the player's lane stops the clock; a missing scene, player,
    // lane or track counts as false.
    return track && track->getType() == -1;
}

void ComboManager::update(float seconds)
{
    // After a failure only the one-second fade runs: flights and the success animation stand
    // still, the clock runs even in a wormhole, and the reset comes at the first frame that starts
    // more than a second after mFailTime.
    if (mFailTime != 0.0f) {
        if (mElapsedTime > mFailTime + 1.0f)
            reset();
        mElapsedTime += seconds;
        return;
    }
    if (!playerInWormhole())
        mElapsedTime += seconds;

    // The time-out applies only while slots are still unfilled, so copies still in flight after
    // the last pickup can arrive late without a failure.
    if (mActive && mElapsedTime > mTimeLimit && mCurrentIndex < mComboLength) {
        playSound("ComboFail.wav", 1.0f);
        // mElapsedTime is above a positive limit here, so mFailTime becomes nonzero and the
        // failure branch takes over from the next frame.
        mFailTime = mElapsedTime;
        return;
    }
    advanceFlyIns(seconds);
    advanceSuccess(seconds);
}

void ComboManager::advanceFlyIns(float seconds)
{
    // erase returns the next iterator, so removing elements during the walk stays valid.
    for (auto it = mFlyInAnimators.begin(); it != mFlyInAnimators.end();) {
        it->mTime += seconds;
        it->updateEntityMatrix();
        if (it->mTime < it->mDuration) {
            ++it;
            continue;
        }
        // The last step can overshoot; clamping to mDuration puts the copy exactly on its slot
        // before it is recorded.
        it->mTime = it->mDuration;
        it->updateEntityMatrix();
        mCollectedEntities.push_back(it->mEntity);
        it = mFlyInAnimators.erase(it);
        // When the arrivals reach the length, the success animation starts and mActive goes false,
        // which stops further pickups and the time-out.
        if (mCollectedEntities.size() == mComboLength) {
            playSound("ComboComplete.wav", 1.0f);
            startSuccessAnimation();
            mActive = false;
        }
    }
}

void ComboManager::advanceSuccess(float seconds)
{
    if (mSuccessCoordinators.empty())
        return;
    // Only the first coordinator is driven; activate starts no new combo while one exists.
    ComboAnimatorSuccessCoordinator& coordinator = *mSuccessCoordinators.front();
    coordinator.update(seconds);
    if (!coordinator.finished())
        return;
    // The grant comes after reset, so the reward script runs with the display already cleared.
    const std::shared_ptr<EntityType> reward = mReward;
    reset();
    if (reward)
        grantReward(reward->scriptName);
}

void ComboManager::grantReward(const std::string& script)
{
    if (!mScene || !mScene->mPlayer) {
        Kit::Utils::warning() << "ComboManager: a combo was completed without a scene; its reward is skipped"
                              << std::endl;
        return;
    }
    // Once the last life is lost the run is over: a reward arriving after that
    // (a life above all) would bring the ship back under the game-over screen.
    if (mScene->mPlayer->getLives() == 0) {
        Kit::Utils::debug() << "ComboManager: the run is over; the combo's reward " << script << " is not granted"
                            << std::endl;
        return;
    }
    LuaSystem::runComboSuccessScript(script, mScene->mPlayer.get(), mGame);
    if (mScene->mCameraParticleSystems.empty() || !mScene->mCameraParticleSystems.front())
        return;
    ParticleEmitter& burst = *mScene->mCameraParticleSystems.front();
    burst.useDefaultColor();
    // Ten particles burst from the reward spot in the scene's first camera particle system; when
    // there is none, the burst is skipped quietly.
    burst.emitExplosion(10, rewardSpot(), 2.0f, 3.5f, 0.5f, 0.2f, glm::vec3(0.0f));
}

void ComboManager::startSuccessAnimation()
{
    auto coordinator = std::make_unique<ComboAnimatorSuccessCoordinator>();
    // plain turns an owning list into raw pointers for the coordinator; ownership stays with the
    // lists.
    const auto plain = [](const std::vector<std::unique_ptr<Entity>>& owned) {
        std::vector<Entity*> entities;
        for (const auto& entity : owned)
            entities.push_back(entity.get());
        return entities;
    };
    // The collected copies start from the fly-in end scale, the rings and signs from 1; all head
    // for the reward spot.
    coordinator->addEntities(mCollectedEntities, rewardSpot(), ComboAnimatorFlyIn::kEndScale, 0.0f);
    coordinator->addEntities(plain(mTargetComboEntities), rewardSpot(), 1.0f, 0.0f);
    coordinator->addEntities(plain(mSignEntities), rewardSpot(), 1.0f, 0.0f);
    mSuccessCoordinators.push_back(std::move(coordinator));
}

void ComboManager::clearTargetComboEntities()
{
    mTargetComboEntities.clear();
}

void ComboManager::reset()
{
    // The animators point at the entities below: they go first.
    mFlyInAnimators.clear();
    mSuccessCoordinators.clear();
    clearTargetComboEntities();
    mTargetCombo.clear();
    // mCollectedEntities owns nothing; it is emptied together with mPickedEntities, which owns the
    // copies it points to.
    mCollectedEntities.clear();
    mPickedEntities.clear();
    mCurrentIndex = 0;
    mSignEntities.clear();
    mActive = false;
    mVisible = false;
    mElapsedTime = 0.0f;
    mFailTime = 0.0f;
}

bool ComboManager::checkStatus() const
{
    // True whenever the combo is unfinished, including before any combo has started (0 collected
    // against the default length of 3).
    return mCollectedEntities.size() != mComboLength;
}

unsigned int ComboManager::getRandomColor() const
{
    // With the default mNumColors of 6, this gives indices 0 to 5.
    return static_cast<unsigned int>(std::rand()) % mNumColors;
}

void ComboManager::playSound(const std::string& file, float pitch) const
{
    // An injected player replaces playback entirely; the sample manager is not used then.
    if (mSoundPlayer) {
        mSoundPlayer(file, pitch);
        return;
    }
    // Files are looked up under Audio/; when a sample cannot be had, nothing plays.
    auto sample = Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile(file, "Audio/"));
    if (sample)
        sample->play(false, 1.0f, pitch, CHANNEL_EFFECTS, 0.0f, 0.0f, 0.0f);
}

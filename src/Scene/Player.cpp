/*
 * Implements the ship. It takes its model from the registered entity type and binds its run values
 * to shared attributes for the HUD. Each setter clamps or refuses bad input, stores the value and
 * then publishes it, so the member and its attribute stay equal. reset restores the start values
 * and moves the ship to the middle lane; update runs the per-frame timers and sounds.
 * getLaneSample walks the lane chain so that positions past either end of the current lane resolve
 * on its neighbours.
 */
#include "Scene/Player.h"

#include "Audio/ChannelType.h"
#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Audio/SampleInstance.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/Setting.h"
#include "Settings/Settings.h"
#include "World/Chunk.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The type code of a wormhole track.
constexpr int kWormholeTrack = -1;
// Bars the ship keeps at most, whatever the settings file says.
constexpr int kMaxBars = 64;

EntityType* shipType()
{
    // When the type is missing the entity is built with a null type; getModelMatrix then falls
    // back to the identity.
    EntityType* type = Kit::Resource::NameManager<EntityType>::the()->query("Ship").get();
    if (!type)
        Kit::Utils::error() << "Player: the entity type \"Ship\" is not registered; the ship has no model"
                            << std::endl;
    return type;
}

// The process-wide attribute of that name; one of the ship's own when the name
// already holds another value type.
template <typename T>
typename Attribute<T>::Shared fetch(const std::string& name)
{
    auto attribute = AttributeManager::get<T>(name);
    if (attribute)
        return attribute;
    Kit::Utils::warning() << "Player: the attribute \"" << name
                          << "\" holds another type of value; the ship keeps its own" << std::endl;
    return AttributeManager::get<T>(std::string());
}

unsigned int barCount()
{
    const int n = Settings<int>::the()->get("SCENE_MaxLaneColors");
    // Values from 1 to 64 are used as they are. Anything else is clamped with a warning: 0 gives 1
    // bar, 100 gives 64.
    if (n >= 1 && n <= kMaxBars)
        return static_cast<unsigned int>(n);
    const int used = std::clamp(n, 1, kMaxBars);
    Kit::Utils::warning() << "Player: SCENE_MaxLaneColors " << n << " is out of range; using " << used
                          << " bars" << std::endl;
    return static_cast<unsigned int>(used);
}

} // namespace

Player::Player(Lane* lane, float delta)
    : Entity(shipType(), glm::mat4(1.0f)), mLane(lane), mDelta(delta),
      mShieldSound(std::make_shared<SampleInstance>()),
      mMaxSpeedSetting(Settings<float>::the()->getSetting("PLAYER_MaxSpeed"))
{
    mScale = glm::vec3(kScale);

    mScoreAttribute = fetch<std::uint64_t>("Score");
    mScoreMultiplierAttribute = fetch<unsigned int>("ScoreMultiplierPercentage");
    mSpeedAttribute = fetch<float>("Speed");
    mLivesAttribute = fetch<unsigned int>("Lives");
    mMissilesAttribute = fetch<int>("Missiles");
    mFpsAttribute = fetch<int>("FPS");
    // The bar count is fixed here. The attributes are named Bar0Value, Bar1Value and so on, and
    // every later bar index is checked against this count.
    const unsigned int bars = barCount();
    for (unsigned int i = 0; i < bars; ++i)
        mBarAttributes.push_back(fetch<float>("Bar" + std::to_string(i) + "Value"));

    // Publishes start values before any run. mSpeed is still 0 here, not kStartSpeed, because only
    // reset sets the start speed.
    publishAll();
    mEngineSound.play();
}

Player::~Player()
{
    // The shield sound is replaced by whatever sample->play returns, so it is checked before being
    // stopped.
    if (mShieldSound)
        mShieldSound->stop();
}

void Player::publishAll()
{
    for (const auto& bar : mBarAttributes)
        bar->set(1.0f);
    // Only the attribute goes to 0 here; mScore itself is cleared by reset, before it calls this.
    mScoreAttribute->set(0);
    mScoreMultiplierAttribute->set(100);
    mSpeedAttribute->set(mSpeed);
    mLivesAttribute->set(mLives);
    mMissilesAttribute->set(mMissiles);
}

void Player::reset()
{
    mScore = 0.0f;
    mBank = 0.0f;
    mShake = 0.0f;
    mFlightTime = 0.0f;
    mShieldLife = 0.0f;
    mLives = kStartLives;
    mSpeed = kStartSpeed;
    mInvincible = false;
    mShield = false;
    mCheated = false;
    mMissiles = 0;
    publishAll();

    // Without a lane or a track, the ship keeps its place.
    if (!mLane || !mLane->getTrack())
        return;
    const auto& lanes = mLane->getTrack()->getLanes();
    if (lanes.empty())
        return;
    // Picks the middle lane by truncation: 6 lanes give index 3 and 5 lanes give index 2. The
    // sideways offset goes back to the centre; mDelta is not changed.
    mLane = lanes[static_cast<std::size_t>(static_cast<float>(lanes.size()) * 0.5f)];
    mLocalOffset.x = 0.0f;
}

void Player::update(float dt)
{
    mFpsAttribute->set(Settings<int>::the()->get("GAME_FPS"));
    // Shake decays at 0.825 per second, so a shake of 1.0 is gone after about 1.21 s.
    mShake = std::max(0.0f, mShake - 0.825f * dt);

    mEngineSound.mSpeed = mSpeed;
    mEngineSound.updateSampleInstances();
    updateShieldSound();

    const bool wormhole = mLane && mLane->getTrack() && mLane->getTrack()->getType() == kWormholeTrack;
    // The wormhole look ramps to 1 over one second on a wormhole track and back to 0 off it.
    mWormholeBlend = std::clamp(mWormholeBlend + (wormhole ? dt : -dt), 0.0f, 1.0f);

    // A timer may step below 0 on one frame and snaps to 0 on the next. Invincibility therefore
    // ends one frame after the later of the two timers runs out.
    mShieldLife = mShieldLife > 0.0f ? mShieldLife - dt : 0.0f;
    mDeathTimer = mDeathTimer > 0.0f ? mDeathTimer - dt : 0.0f;
    if (mShieldLife == 0.0f && mDeathTimer == 0.0f && mInvincible)
        mInvincible = false;
}

void Player::updateShieldSound()
{
    // Once the shield life has run out, the loop stops.
    if (mShieldLife <= 0.0f) {
        if (mShieldSound)
            mShieldSound->stop();
        return;
    }
    // A sound that is still playing is not restarted. After one failed load the sample is never
    // requested again.
    if ((mShieldSound && mShieldSound->isPlaying()) || mShieldSampleMissing)
        return;
    const std::shared_ptr<Sample> sample =
        Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile("ShieldLoop.wav", "Audio/"));
    if (!sample) {
        mShieldSampleMissing = true;
        return;
    }
    // Starts the shield sample on the effects channel. The returned instance replaces the earlier
    // one, so the destructor stops the newest.
    mShieldSound = sample->play(true, 1.0f, 1.0f, CHANNEL_EFFECTS, 0.0f, 0.0f, 0.0f);
}

glm::mat4 Player::getModelMatrix() const
{
    // The type's model matrix is applied inside the lane frame. The scale then multiplies the x, y
    // and z axis columns only, leaving the translation alone.
    glm::mat4 m = mPositionMatrix * (mEntityType ? mEntityType->modelMatrix : glm::mat4(1.0f));
    m[0] *= mScale.x;
    m[1] *= mScale.y;
    m[2] *= mScale.z;
    // A bank of 1 rolls the model 50 degrees about -z and yaws it 7 degrees about -y. A bank of -1
    // does the reverse.
    m = glm::rotate(m, glm::radians(50.0f * mBank), glm::vec3(0.0f, 0.0f, -1.0f));
    m = glm::rotate(m, glm::radians(7.0f * mBank), glm::vec3(0.0f, -1.0f, 0.0f));
    return m;
}

glm::mat4 Player::getLaneSample(float d) const
{
    if (!mLane) {
        Kit::Utils::error() << "Player::getLaneSample: There is no sample for delta = " << d << std::endl;
        return glm::mat4(1.0f);
    }
    // Positions are in lane lengths. With mDelta = 0.8 and d = 0.5, t = 1.3, which becomes 0.3 on
    // the successor. Without a successor, t stays past 1 and goes to sampleAt as it is.
    float t = mDelta + d;
    const Lane* lane = mLane;
    while (t > 1.0f && lane->getSuccessor()) {
        t -= 1.0f;
        lane = lane->getSuccessor();
    }
    while (t < 0.0f && lane->getPredecessor()) {
        t += 1.0f;
        lane = lane->getPredecessor();
    }
    glm::mat4 frame = lane->sampleAt(t);
    // The offset is expressed in the frame's own axes. The default y of 0.7 lifts the ship along
    // the lane's up column.
    frame[3] += frame[0] * mLocalOffset.x + frame[1] * mLocalOffset.y + frame[2] * mLocalOffset.z;
    // Keeps the translation column a point, whatever the axis columns added to its w.
    frame[3].w = 1.0f;
    return frame;
}

void Player::updatePosition()
{
    // An inactive ship keeps its last matrix.
    if (mActive)
        mPositionMatrix = getLaneSample(0.0f);
}

Chunk* Player::getChunk() const
{
    return mLane && mLane->getTrack() ? mLane->getTrack()->getChunk() : nullptr;
}

float Player::getBar(unsigned int i) const
{
    if (i >= mBarAttributes.size()) {
        Kit::Utils::message() << "Player::getBar: _num out of range" << std::endl;
        return 0.0f;
    }
    return mBarAttributes[i]->value;
}

float Player::setBar(unsigned int i, float v)
{
    if (i >= mBarAttributes.size()) {
        Kit::Utils::message() << "Player::setBar: _num out of range" << std::endl;
        return 0.0f;
    }
    // NaN is not above 0: it leaves an empty bar.
    const float value = v >= 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
    mBarAttributes[i]->set(value);
    return value;
}

float Player::changeBar(unsigned int i, float d)
{
    if (i >= mBarAttributes.size()) {
        Kit::Utils::warning() << "Player::changeBar: _num out of range" << std::endl;
        return 0.0f;
    }
    return setBar(i, mBarAttributes[i]->value + d);
}

float Player::getScoreMultiplier()
{
    const auto n = static_cast<float>(mBarAttributes.size());
    float sum = 0.0f;
    for (const auto& bar : mBarAttributes)
        sum += bar->value + (bar->value > 0.0f ? 1.0f : 0.0f);
    const float m = n > 0.0f ? sum / (2.0f * n) : 0.0f;
    mScoreMultiplierAttribute->set(static_cast<unsigned int>(std::trunc(100.0f * m)));
    return m;
}

float Player::setSpeed(float v)
{
    // A missing setting, or a negative or NaN maximum, becomes 0; every speed is then clamped to
    // 0.
    float max = mMaxSpeedSetting ? mMaxSpeedSetting->attribute->value : 0.0f;
    if (!(max >= 0.0f))
        max = 0.0f;
    // A speed that is not a number keeps the current one.
    const float speed = std::isnan(v) ? mSpeed : std::clamp(v, 0.0f, max);
    mSpeedAttribute->set(speed);
    mSpeed = speed;
    return speed;
}

float Player::changeSpeed(float d)
{
    return setSpeed(mSpeed + d);
}

void Player::publishScore()
{
    // The display counts whole points from 0 up.
    constexpr float top = static_cast<float>(std::numeric_limits<std::uint64_t>::max());
    std::uint64_t shown = 0;
    if (mScore >= top)
        shown = std::numeric_limits<std::uint64_t>::max();
    else if (mScore > 0.0f)
        shown = static_cast<std::uint64_t>(mScore);
    mScoreAttribute->set(shown);
}

float Player::changeScore(float d)
{
    // An inactive ship keeps its score and reports -1.
    if (!mActive)
        return -1.0f;
    // The score goes into the highscore table and to the service as a whole
    // number: a change that is not a number, or that leaves no finite score, is
    // refused.
    const float score = mScore + d;
    if (!std::isfinite(score)) {
        Kit::Utils::warning() << "Player::changeScore: a change of " << d << " to the score " << mScore
                              << " leaves no finite score; the score stays" << std::endl;
        return mScore;
    }
    mScore = score;
    publishScore();
    return mScore;
}

unsigned int Player::setLives(unsigned int n)
{
    mLivesAttribute->set(n);
    mLives = n;
    return n;
}

unsigned int Player::changeLives(int d)
{
    // Widening to 64 bits lets a large negative d clamp instead of wrapping: 2 lives with d = -5
    // give -3, which clamps to 0.
    const std::int64_t wanted = static_cast<std::int64_t>(mLives) + d;
    mLives = static_cast<unsigned int>(
        std::clamp<std::int64_t>(wanted, 0, std::numeric_limits<unsigned int>::max()));
    mLivesAttribute->set(mLives);
    return mLives;
}

void Player::setMissile(int n)
{
    // A negative count would read as rockets to spare; none is none.
    mMissiles = n < 0 ? 0 : n;
    mMissilesAttribute->set(mMissiles);
}

void Player::changeMissile(int d)
{
    const std::int64_t wanted = static_cast<std::int64_t>(mMissiles) + d;
    // A change that would leave the range 0..INT_MAX is dropped whole. The unchanged count is
    // still published.
    if (wanted >= 0 && wanted <= std::numeric_limits<int>::max())
        mMissiles = static_cast<int>(wanted);
    mMissilesAttribute->set(mMissiles);
}

void Player::setInvincible()
{
    mInvincible = true;
    // Only the timer and the flag are set; mShield is not touched. update clears mInvincible once
    // both timers reach 0.
    mShieldLife = kShieldSeconds;
}

void Player::activateDeath()
{
    mInvincible = true;
    // Shares mInvincible with the shield, so during the death sequence the flag stays on until
    // both timers have run out.
    mDeathTimer = kDeathSeconds;
}

#pragma once

#include "Audio/EngineSound.h"
#include "Settings/Attribute.h"
#include "World/Entity.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Chunk;
class Lane;
class SampleInstance;
template <typename T>
class Setting;

// The ship: an entity that rides a lane at a position along it (mDelta, 0 at
// the lane's start, 1 at its end), moved sideways by the steering. It keeps the
// run's score, lives, speed, rockets, shield and invincibility, the death
// timer and one colour bar per lane colour, and publishes them as the
// attributes "Score", "ScoreMultiplierPercentage", "Speed", "Lives",
// "Missiles", "FPS" and "Bar<i>Value" for the HUD. It owns the engine hum and
// the looped shield sound.
//
// The controls move it every sub-step; the game state resets it for a run and
// calls update once per frame; the collision scripts change it through the
// operations below.
class Player : public Entity
{
public:
    // Scale of the ship model.
    static constexpr float kScale = 0.24f;
    // Seconds a switched-on shield lasts.
    static constexpr float kShieldSeconds = 20.0f;
    // Seconds of the death sequence.
    static constexpr float kDeathSeconds = 2.5f;
    // Lives at the start of a run.
    static constexpr unsigned int kStartLives = 3;
    // Speed at the start of a run.
    static constexpr float kStartSpeed = 10.0f;

    // The ship on lane at delta, of the registered entity type "Ship".
    Player(Lane* lane, float delta);
    ~Player() override;

    // Starts a run: score, lives, speed, rockets, shield and bars back to their
    // start values, the ship on the middle lane of its track.
    void reset();
    // Per frame: frame rate, shake, engine hum, shield sound, wormhole look, timers.
    void update(float dt) override;
    // The ship model's matrix, banked and turned by the steering.
    glm::mat4 getModelMatrix() const override;

    // The lane frame d further along the lane chain from the ship, moved by mLocalOffset.
    glm::mat4 getLaneSample(float d) const;
    // The position matrix follows the lane while the ship is active.
    void updatePosition();
    // The chunk of the ship's track, or null.
    Chunk* getChunk() const;
    Lane* getPositionLane() const { return mLane; }

    unsigned int getBarCount() const { return static_cast<unsigned int>(mBarAttributes.size()); }
    float getBar(unsigned int i) const;
    // Bar i becomes v clamped to [0, 1]; returns the new value (0 for a bar that does not exist).
    float setBar(unsigned int i, float v);
    float changeBar(unsigned int i, float d);
    // The score multiplier from the bars (1.0 with every bar full); also published in percent.
    float getScoreMultiplier();

    float getSpeed() const { return mSpeed; }
    // The speed clamped to [0, PLAYER_MaxSpeed]; returns it.
    float setSpeed(float v);
    float changeSpeed(float d);

    // Adds to the score while the ship is active and returns it; -1 otherwise. A
    // change that leaves no finite score is refused with a warning.
    float changeScore(float d);
    float getScore() const { return mScore; }

    unsigned int getLives() const { return mLives; }
    unsigned int setLives(unsigned int n);
    // Adds d lives, never going below 0; returns the new count.
    unsigned int changeLives(int d);

    int getMissile() const { return mMissiles; }
    // Sets the rockets held; a negative count holds none.
    void setMissile(int n);
    // Adds d rockets unless the count would fall below 0.
    void changeMissile(int d);

    bool getShield() const { return mShield; }
    void setShield(bool b) { mShield = b; }
    bool getInvincible() const { return mInvincible; }
    // Switches the shield on for kShieldSeconds.
    void setInvincible();
    float getShieldLife() const { return mShieldLife; }
    void reduceShieldLife(float d) { mShieldLife -= d; }
    // Starts the death sequence: invincible for kDeathSeconds.
    void activateDeath();

    Lane* mLane;
    float mDelta;
    glm::vec3 mLocalOffset{0.0f, 0.7f, 0.0f};
    EngineSound mEngineSound;
    std::shared_ptr<SampleInstance> mShieldSound;
    float mScore = 0.0f;
    unsigned int mLives = kStartLives;
    float mSpeed = 0.0f;
    float mBank = 0.0f;
    float mShake = 0.0f;
    float mFlightTime = 0.0f;
    float mWormholeBlend = 0.0f;
    bool mActive = true;
    bool mInvincible = false;
    bool mShield = false;
    float mShieldLife = 0.0f;
    int mMissiles = 0;
    bool mCheated = false;
    float mDeathTimer = 0.0f;
    Attribute<std::uint64_t>::Shared mScoreAttribute;
    Attribute<unsigned int>::Shared mScoreMultiplierAttribute;
    Attribute<float>::Shared mSpeedAttribute;
    Attribute<unsigned int>::Shared mLivesAttribute;
    Attribute<int>::Shared mMissilesAttribute;
    std::vector<Attribute<float>::Shared> mBarAttributes;
    Attribute<int>::Shared mFpsAttribute;

private:
    // Publishes the start values of a run (bars full, score 0, ...).
    void publishAll();
    void publishScore();
    void updateShieldSound();

    std::shared_ptr<Setting<float>> mMaxSpeedSetting;
    // The shield sample could not be loaded: do not ask again every frame.
    bool mShieldSampleMissing = false;
};

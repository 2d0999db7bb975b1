/*
 * Checks the Player ship's starting values, its limits, its timers and its position on a scene
 * laid with straight tracks. Before each test, the working folder is switched to the test data
 * folder and a fresh scene is built. player points into that scene and is valid only while the
 * scene is. Most checks read both the Player's getters and the values published through
 * AttributeManager under names such as Score, Lives and BarNValue, because the two can differ; a
 * negative score, for example, is published as 0.
 */
#include "SceneGameFixture.h"

#include "Audio/SampleInstance.h"
#include "CapturedStdout.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <unistd.h>

using namespace SceneGameTest;

namespace {

// Reads the value published under name with type T, separate from what the Player's own getters
// return.
template <typename T>
T published(const std::string& name)
{
    return AttributeManager::get<T>(name)->value;
}

// The ship on a scene of straight tracks, in the data folder so that its sounds load.
class PlayerTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The ship's sounds are loaded by relative paths, so the folder has to change before
        // makeScene; the ASSERT stops the test if it cannot.
        ASSERT_EQ(::chdir(TORUNA_TEST_DATA_DIR), 0);
        Kit::Utils::muteChannels(false);
        scene = makeScene();
        player = scene->mPlayer.get();
    }

    // Loops up to the bar count the ship reports rather than a fixed six.
    void setAllBars(float v)
    {
        for (unsigned int i = 0; i < player->getBarCount(); ++i)
            player->setBar(i, v);
    }

    std::shared_ptr<SceneGame> scene;
    Player* player = nullptr;
};

} // namespace

TEST_F(PlayerTest, StartsWithTheTableValuesAndPublishesThem)
{
    EXPECT_EQ(player->getScale(), glm::vec3(0.24f));
    EXPECT_EQ(player->mLocalOffset, glm::vec3(0.0f, 0.7f, 0.0f));
    EXPECT_EQ(player->getLives(), 3u);
    EXPECT_EQ(player->getSpeed(), 0.0f);
    EXPECT_TRUE(player->mActive);
    EXPECT_FALSE(player->getInvincible());
    EXPECT_EQ(player->getBarCount(), 6u);
    EXPECT_EQ(published<std::uint64_t>("Score"), 0u);
    EXPECT_EQ(published<unsigned int>("ScoreMultiplierPercentage"), 100u);
    EXPECT_EQ(published<unsigned int>("Lives"), 3u);
    EXPECT_EQ(published<int>("Missiles"), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(published<float>("Bar" + std::to_string(i) + "Value"), 1.0f);
    ASSERT_TRUE(player->getEntityType());
    EXPECT_EQ(player->getEntityType(), Kit::Resource::NameManager<EntityType>::the()->query("Ship").get());
}

TEST_F(PlayerTest, BarsClampAndSetTheMultiplier)
{
    struct Case {
        std::vector<float> bars;
        float multiplier;
        unsigned int percent;
    };
    // The expected values imply that a bar at 0 adds nothing, any other bar adds 1 plus its value,
    // and the sum is divided by 12. For 0.25, 1 and 0.5 that is (1.25 + 2.0 + 1.5) / 12 ≈ 0.396,
    // published as 39 percent, so the fraction is cut off, not rounded; 0.125 likewise shows as
    // 12.
    const std::vector<Case> cases = {{{1, 1, 1, 1, 1, 1}, 1.0f, 100},
                                     {{0, 0, 0, 0, 0, 0}, 0.0f, 0},
                                     {{0.5f, 0, 0, 0, 0, 0}, 0.125f, 12},
                                     {{0.25f, 1, 0, 0, 0, 0.5f}, (1.25f + 2.0f + 1.5f) / 12.0f, 39}};
    for (const Case& c : cases) {
        for (unsigned int i = 0; i < 6; ++i)
            player->setBar(i, c.bars[i]);
        EXPECT_FLOAT_EQ(player->getScoreMultiplier(), c.multiplier);
        EXPECT_EQ(published<unsigned int>("ScoreMultiplierPercentage"), c.percent);
    }

    // A value above 1 is clamped to 1 and one below 0 to 0, and the setter returns the value it
    // stored.
    EXPECT_EQ(player->setBar(2, 1.5f), 1.0f);
    EXPECT_EQ(player->getBar(2), 1.0f);
    EXPECT_EQ(player->setBar(2, -0.2f), 0.0f);
    EXPECT_EQ(published<float>("Bar2Value"), 0.0f);
    // Not a number is stored as 0, so the next change starts from 0 and 0.3 gives 0.3.
    EXPECT_EQ(player->setBar(2, std::nanf("")), 0.0f);
    EXPECT_FLOAT_EQ(player->changeBar(2, 0.3f), 0.3f);

    TestSupport::CapturedStdout log;
    // Bars 6 and 7 lie outside the six: each call returns 0 and logs its own out-of-range line
    // exactly once.
    EXPECT_EQ(player->setBar(6, 0.5f), 0.0f);
    EXPECT_EQ(player->getBar(6), 0.0f);
    EXPECT_EQ(player->changeBar(7, 0.5f), 0.0f);
    EXPECT_EQ(log.count("Player::setBar: _num out of range"), 1);
    EXPECT_EQ(log.count("Player::getBar: _num out of range"), 1);
    EXPECT_EQ(log.count("Player::changeBar: _num out of range"), 1);
}

TEST_F(PlayerTest, SpeedStaysBetweenZeroAndTheMaximumSetting)
{
    Settings<float>::the()->set("PLAYER_MaxSpeed", 120.0f);
    struct Case {
        float asked;
        float stored;
    };
    for (const Case& c : std::vector<Case>{{50, 50}, {500, 120}, {-3, 0}, {0.5f, 0.5f},
                                           {std::numeric_limits<float>::infinity(), 120}}) {
        EXPECT_EQ(player->setSpeed(c.asked), c.stored) << c.asked;
        EXPECT_EQ(player->getSpeed(), c.stored);
        EXPECT_EQ(published<float>("Speed"), c.stored);
    }
    // Not a number keeps the speed it had.
    player->setSpeed(30.0f);
    EXPECT_EQ(player->setSpeed(std::nanf("")), 30.0f);
    EXPECT_EQ(player->changeSpeed(-100.0f), 0.0f);
    // The setting is read on every call.
    Settings<float>::the()->set("PLAYER_MaxSpeed", 10000.0f);
    EXPECT_EQ(player->setSpeed(500.0f), 500.0f);
}

TEST_F(PlayerTest, LivesAndRocketsNeverGoBelowZero)
{
    EXPECT_EQ(player->changeLives(-5), 0u);
    EXPECT_EQ(published<unsigned int>("Lives"), 0u);
    // The most negative int must not wrap the unsigned count; the count stays at 0.
    EXPECT_EQ(player->changeLives(std::numeric_limits<int>::min()), 0u);
    EXPECT_EQ(player->changeLives(2), 2u);
    // One below the largest unsigned value plus 5 saturates at the largest value.
    player->setLives(std::numeric_limits<unsigned int>::max() - 1);
    EXPECT_EQ(player->changeLives(5), std::numeric_limits<unsigned int>::max()) << "no wrap at the top either";

    // Writes a negative count straight into the published attribute. The refused change below must
    // still publish the player's own count of 0 over it.
    AttributeManager::get<int>("Missiles")->set(-7);
    player->changeMissile(-1);
    EXPECT_EQ(player->getMissile(), 0);
    EXPECT_EQ(published<int>("Missiles"), 0) << "published also when refused";
    player->changeMissile(3);
    EXPECT_EQ(player->getMissile(), 3);
    // Adding the largest int to 3 would overflow, so the change is refused and the count stays at
    // 3.
    player->changeMissile(std::numeric_limits<int>::max());
    EXPECT_EQ(player->getMissile(), 3);
    player->setMissile(-2);
    EXPECT_EQ(player->getMissile(), 0) << "a negative count holds no rocket";
    EXPECT_EQ(published<int>("Missiles"), 0);
}

TEST_F(PlayerTest, ScoreChangesOnlyWhileActive)
{
    // The score itself keeps fractions, but the published score is the whole part: 10.7 shows as
    // 10.
    EXPECT_FLOAT_EQ(player->changeScore(10.7f), 10.7f);
    EXPECT_EQ(published<std::uint64_t>("Score"), 10u);
    EXPECT_FLOAT_EQ(player->changeScore(-20.0f), -9.3f);
    EXPECT_EQ(published<std::uint64_t>("Score"), 0u) << "a negative score shows as 0";
    player->changeScore(40.0f);
    // An inactive ship refuses the change, returns -1 and leaves 30.7 unchanged.
    player->mActive = false;
    EXPECT_EQ(player->changeScore(10.0f), -1.0f);
    EXPECT_EQ(published<std::uint64_t>("Score"), 30u);
    EXPECT_FLOAT_EQ(player->getScore(), 30.7f);
}

// The score goes into the highscore table and to the service as a whole number:
// a change that is not a number, or that leaves no finite score, is refused with
// a warning, and the score and its display stay as they were.
TEST_F(PlayerTest, ScoreChangesThatLeaveNoFiniteScoreAreRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        float start;
        float change;
    };
    // Not a number, the two infinities, and two sums that overflow to an infinity in float.
    const Case cases[] = {{120.0f, std::nanf("")}, {120.0f, inf}, {120.0f, -inf}, {big, big}, {-big, -big}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.change);
        // Each case starts again from a score of 0, so the start value is exactly what changeScore
        // returns.
        player->reset();
        ASSERT_EQ(player->changeScore(c.start), c.start);
        const std::uint64_t shown = published<std::uint64_t>("Score");
        TestSupport::CapturedStdout log;
        EXPECT_EQ(player->changeScore(c.change), c.start);
        EXPECT_EQ(player->getScore(), c.start);
        EXPECT_EQ(published<std::uint64_t>("Score"), shown);
        EXPECT_EQ(log.count("Warning: Player::changeScore:"), 1) << log.text();
    }
    // A finite change still counts after a refused one.
    EXPECT_EQ(player->changeScore(big), 0.0f);
}

TEST_F(PlayerTest, ResetPutsTheShipOnTheMiddleLaneAndKeepsBlendAndDeathTimer)
{
    player->mDelta = 0.4f;
    player->mLocalOffset.x = 0.8f;
    player->mWormholeBlend = 0.6f;
    player->mDeathTimer = 1.5f;
    player->changeScore(99.0f);
    player->setMissile(4);
    player->setShield(true);
    player->setInvincible();
    player->mCheated = true;
    setAllBars(0.2f);

    // reset must put the ship on lane index 3, at speed 10, with 3 lives and all bars full. It
    // must leave mDelta, the wormhole blend and the death timer as they were.
    player->reset();
    Track* track = player->getPositionLane()->getTrack();
    EXPECT_EQ(player->getPositionLane(), track->getLanes()[3]);
    EXPECT_EQ(player->mDelta, 0.4f);
    EXPECT_EQ(player->mLocalOffset.x, 0.0f);
    EXPECT_EQ(player->mWormholeBlend, 0.6f);
    EXPECT_EQ(player->mDeathTimer, 1.5f);
    EXPECT_EQ(player->getSpeed(), 10.0f);
    EXPECT_EQ(player->getLives(), 3u);
    EXPECT_EQ(player->getMissile(), 0);
    EXPECT_EQ(player->getScore(), 0.0f);
    EXPECT_FALSE(player->getShield());
    EXPECT_FALSE(player->getInvincible());
    EXPECT_FALSE(player->mCheated);
    EXPECT_EQ(player->getShieldLife(), 0.0f);
    EXPECT_EQ(published<float>("Speed"), 10.0f);
    EXPECT_EQ(published<float>("Bar5Value"), 1.0f);
    EXPECT_EQ(published<unsigned int>("ScoreMultiplierPercentage"), 100u);
}

TEST_F(PlayerTest, ShieldLoopsForTwentySecondsAndInvincibilityEndsTheFrameAfter)
{
    // Invincibility comes with a 20-second shield whose looping sound starts only on the next
    // update.
    player->setInvincible();
    EXPECT_TRUE(player->getInvincible());
    EXPECT_EQ(player->getShieldLife(), 20.0f);
    ASSERT_TRUE(player->mShieldSound);
    EXPECT_FALSE(player->mShieldSound->isPlaying()) << "the loop starts on the next update";
    player->update(0.0f);
    EXPECT_TRUE(player->mShieldSound->isPlaying());

    // Steps that do not land on 0: the timer passes it.
    const float dt = 0.3f;
    int frames = 0;
    while (player->getShieldLife() > 0.0f && frames < 1000) {
        player->update(dt);
        ++frames;
        if (player->getShieldLife() > 0.0f) {
            EXPECT_TRUE(player->getInvincible());
        }
    }
    EXPECT_EQ(frames, 67);
    EXPECT_LT(player->getShieldLife(), 0.0f);
    EXPECT_TRUE(player->getInvincible()) << "the timer has just passed 0";
    // Invincibility and the sound end only on the update after the life drops below 0.
    player->update(dt);
    EXPECT_FALSE(player->getInvincible());
    EXPECT_FALSE(player->mShieldSound->isPlaying());
}

TEST_F(PlayerTest, DeathKeepsTheShipInvincibleForTwoAndAHalfSeconds)
{
    player->activateDeath();
    EXPECT_TRUE(player->getInvincible());
    // Nine steps of 0.3 are 2.7 s, past the 2.5 s in the test name. The timer is then below 0, yet
    // the ship stays invincible until the next update sets the timer to 0.
    for (int i = 0; i < 9; ++i)
        player->update(0.3f);
    EXPECT_TRUE(player->getInvincible());
    EXPECT_LT(player->mDeathTimer, 0.0f);
    player->update(0.3f);
    EXPECT_FALSE(player->getInvincible());
    EXPECT_EQ(player->mDeathTimer, 0.0f);
}

TEST_F(PlayerTest, UpdatePublishesTheFrameRateAndCalmsTheShake)
{
    Settings<int>::the()->set("GAME_FPS", 57);
    player->mShake = 1.0f;
    player->update(0.5f);
    EXPECT_EQ(published<int>("FPS"), 57);
    // One update of 0.5 s takes 0.4125 off the shake; a 2 s update drives it down to 0 and no
    // further.
    EXPECT_FLOAT_EQ(player->mShake, 1.0f - 0.4125f);
    player->update(2.0f);
    EXPECT_EQ(player->mShake, 0.0f);
}

TEST_F(PlayerTest, WormholeLookBlendsInWithinASecond)
{
    Track* track = player->getPositionLane()->getTrack();
    // Track type −1 makes the blend rise by 1 per second: nine steps of 0.1 give 0.9, and two more
    // clamp it at 1. Back on type 0, 0.3 s brings it to 0.7, and 5 s clamps it at 0.
    track->setType(-1);
    for (int i = 0; i < 9; ++i)
        player->update(0.1f);
    EXPECT_NEAR(player->mWormholeBlend, 0.9f, 1e-5f);
    player->update(0.1f);
    player->update(0.1f);
    EXPECT_EQ(player->mWormholeBlend, 1.0f);
    track->setType(0);
    player->update(0.3f);
    EXPECT_NEAR(player->mWormholeBlend, 0.7f, 1e-5f);
    player->update(5.0f);
    EXPECT_EQ(player->mWormholeBlend, 0.0f);
}

TEST_F(PlayerTest, LaneSampleFollowsTheLaneChain)
{
    scene->createChunk();
    Lane* lane = player->getPositionLane();
    ASSERT_TRUE(lane->getSuccessor());
    player->mDelta = 0.9f;
    player->mLocalOffset = glm::vec3(0.5f, 0.7f, 0.2f);
    // Shifts a frame's origin by the ship's local offset along the frame's own three axes, which
    // is how the test expects the offset to be applied.
    const auto moved = [&](glm::mat4 f) {
        f[3] += f[0] * 0.5f + f[1] * 0.7f + f[2] * 0.2f;
        return f;
    };
    const glm::mat4 expected = moved(lane->getSuccessor()->sampleAt(0.2f));
    // 0.9 + 0.3 = 1.2 runs past the lane's end, so the sample comes from the successor at 0.2.
    const glm::mat4 got = player->getLaneSample(0.3f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], expected[c][r], 1e-3f) << c << "," << r;

    // Backwards to the predecessor.
    player->mDelta = 0.1f;
    // 0.1 − 0.3 = −0.2 runs back past the start, so the sample comes from the predecessor at 0.8.
    const glm::mat4 back = player->getLaneSample(-0.3f);
    const glm::mat4 wanted = moved(lane->getPredecessor()->sampleAt(0.8f));
    EXPECT_NEAR(glm::length(glm::vec3(back[3]) - glm::vec3(wanted[3])), 0.0f, 1e-3f);

    // The ship's position follows the lane only while it is active.
    player->updatePosition();
    EXPECT_NEAR(glm::length(player->getPositionVector() - glm::vec3(player->getLaneSample(0)[3])), 0.0f, 1e-4f);
    player->mActive = false;
    const glm::vec3 where = player->getPositionVector();
    player->mDelta = 0.7f;
    player->updatePosition();
    EXPECT_EQ(player->getPositionVector(), where);

    TestSupport::CapturedStdout log;
    // With no lane, getLaneSample returns the identity matrix and logs the delta it was asked for,
    // and getChunk returns null.
    player->mLane = nullptr;
    EXPECT_EQ(player->getLaneSample(0.5f), glm::mat4(1.0f));
    EXPECT_EQ(log.count("Player::getLaneSample: There is no sample for delta = 0.5"), 1);
    EXPECT_EQ(player->getChunk(), nullptr);
}

TEST_F(PlayerTest, ModelMatrixBanksTheScaledShip)
{
    glm::mat4 position = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7));
    player->setPositionMatrix(position);
    player->mBank = 0.0f;
    const glm::mat4 flat = player->getModelMatrix();
    // The unbanked matrix is the position times the type's model matrix, with its first three
    // columns scaled by 0.24, the ship's scale.
    glm::mat4 scaled = position * player->getEntityType()->modelMatrix;
    for (int c = 0; c < 3; ++c)
        scaled[c] *= 0.24f;
    EXPECT_EQ(flat, scaled);

    player->mBank = 1.0f;
    const glm::mat4 banked = player->getModelMatrix();
    // A bank of 1 adds a roll of 50° about −z, then a turn of 7° about −y.
    glm::mat4 wanted = glm::rotate(scaled, glm::radians(50.0f), glm::vec3(0, 0, -1));
    wanted = glm::rotate(wanted, glm::radians(7.0f), glm::vec3(0, -1, 0));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(banked[c][r], wanted[c][r], 1e-5f);
}

TEST_F(PlayerTest, ALaterPlayerTakesOverTheSameAttributes)
{
    // Lives go to 7. The second scene's player must take over the same attribute object and
    // publish its starting 3 over it.
    player->changeLives(4);
    auto lives = AttributeManager::get<unsigned int>("Lives");
    auto second = makeScene();
    EXPECT_EQ(second->mPlayer->mLivesAttribute, lives);
    EXPECT_EQ(lives->value, 3u);
}

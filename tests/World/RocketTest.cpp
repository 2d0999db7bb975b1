/*
 * Checks Rocket on a straight 500-long track from WorldFixture. Each test launches a rocket at
 * delta 0.1 on lane 2 and drives it with update steps. The tests cover the start values for each
 * type, acceleration along the lane and the stop at its end, the looping sound's lifetime, and the
 * trail, which a recording emitter captures call by call. SetUp must run before launch, because
 * launch reads the lane that SetUp sets.
 */
#include "WorldObjectsFixture.h"
#include "WorldObjectsTestSupport.h"

#include "World/Lane.h"
#include "World/ParticleEmitter.h"
#include "World/Rocket.h"
#include "Audio/SampleInstance.h"
#include "AudioFixtures.h"

#include <cstdlib>

using namespace WorldObjectsTest;

namespace {

// One recorded emitLine call, keeping only the values that differ from call to call.
struct Emission {
    int count;
    glm::vec3 from;
    glm::vec3 to;
};

class RecordingEmitter : public ParticleEmitter
{
public:
    void emitLine(int count, const glm::vec3& from, const glm::vec3& to, float speed, float w, float lifeBase,
                  float lifeRange, const glm::vec3& velocity) override
    {
        // The other trail parameters are the same on every call, so they are asserted here rather
        // than stored.
        EXPECT_EQ(speed, 1.5f);
        EXPECT_EQ(w, 0.175f);
        EXPECT_EQ(lifeBase, 0.5f);
        EXPECT_EQ(lifeRange, 0.5f);
        EXPECT_EQ(velocity, glm::vec3(0.0f));
        emissions.push_back({count, from, to});
    }
    std::vector<Emission> emissions;
};

} // namespace

class RocketTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        track = addStraightTrack(addChunk(0), 500);
        // Lane index 2 needs the straight track to have at least three lanes.
        lane = track->getLanes()[2];
    }

    std::unique_ptr<Rocket> launch(const char* typeName, ParticleEmitter* particles)
    {
        // The start matrix is the lane's own sample at the same delta, so position and lane delta
        // agree before the first update.
        return std::make_unique<Rocket>(lane->sampleAt(0.1f), lane, 0.1f, type(typeName), particles);
    }

    Track* track = nullptr;
    Lane* lane = nullptr;
};

TEST_F(RocketTest, StartsFastWithTenHitsForTheRocketType)
{
    auto rocket = launch("Rocket", nullptr);
    EXPECT_EQ(rocket->mSpeed, 50.0f);
    EXPECT_EQ(rocket->mAcceleration, 10.0f);
    EXPECT_EQ(rocket->mMaxSpeed, 0.0f);
    EXPECT_EQ(rocket->mTimer, 0.0f);
    EXPECT_EQ(rocket->mHitsLeft, 10);
    EXPECT_EQ(rocket->getTrailEnd(), glm::vec3(lane->sampleAt(0.1f)[3]));
    EXPECT_EQ(launch("ItemRed", nullptr)->mHitsLeft, 0);
}

TEST_F(RocketTest, FliesAlongTheLaneFasterAndFaster)
{
    auto rocket = launch("Rocket", nullptr);
    const float start = rocket->getPositionVector().x;
    rocket->update(0.5f);
    // Speed grows before the step: 50 + 10 × 0.5 = 55. The move then uses the new speed, 55 × 0.5
    // = 27.5 along x of the straight lane.
    EXPECT_FLOAT_EQ(rocket->mSpeed, 55.0f);
    EXPECT_NEAR(rocket->getPositionVector().x - start, 27.5f, 0.2f);
    EXPECT_EQ(rocket->getPositionMatrix(), lane->sampleAt(rocket->mDelta));
    // Past the end of a lane without successor it stops at the end.
    rocket->update(100.0f);
    // With no successor lane, a huge step clamps delta at 1 and keeps the same lane.
    EXPECT_EQ(rocket->mDelta, 1.0f);
    EXPECT_EQ(rocket->mLane, lane);
}

TEST_F(RocketTest, LoopsItsSoundUntilItIsDeleted)
{
    audiotest::enterScratchFolder();
    // 2205 frames at 22050 Hz make a tenth of a second of 440 Hz tone, written where the rocket
    // looks for its loop sample.
    audiotest::writeFile("Audio/RocketLoop.wav", audiotest::wav(1, 22050, 16, audiotest::tone(1, 22050, 16, 2205, 440.0f)));
    auto rocket = launch("Rocket", nullptr);
    std::shared_ptr<SampleInstance> sound = rocket->getSound();
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->isValid());
    EXPECT_TRUE(sound->isPlaying());
    rocket.reset();
    // The test still holds the shared instance, so this shows that destroying the rocket stops and
    // invalidates the sound itself.
    EXPECT_FALSE(sound->isValid());
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(RocketTest, FliesSilentlyWithoutASample)
{
    audiotest::enterScratchFolder();
    CapturedStdout out;
    auto rocket = launch("Rocket", nullptr);
    rocket->update(0.1f);
    EXPECT_GT(rocket->getPositionVector().x, 0.0f);
    rocket.reset();
    // Without the sample file the rocket still moves, and the log names the missing file.
    EXPECT_NE(out.text().find("RocketLoop.wav"), std::string::npos) << out.text();
}

TEST_F(RocketTest, TrailAverages313ParticlesPerSecond)
{
    RecordingEmitter emitter;
    auto rocket = launch("Rocket", &emitter);
    // A fixed seed makes the choice between 3 and 4 on each step repeatable.
    std::srand(5);
    int total = 0;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 before = rocket->getTrailEnd();
        rocket->update(0.01f);
        const Emission& e = emitter.emissions.back();
        EXPECT_TRUE(e.count == 3 || e.count == 4) << e.count;
        EXPECT_EQ(e.from, before);
        EXPECT_EQ(e.to, glm::vec3(rocket->getModelMatrix()[3]));
        EXPECT_EQ(rocket->getTrailEnd(), e.to);
        total += e.count;
        // Once the rocket sits at the lane end it stops moving, so further steps would only skew
        // the average.
        if (rocket->mDelta >= 1.0f)
            break;
    }
    const double perStep = static_cast<double>(total) / static_cast<double>(emitter.emissions.size());
    // An average of 3.13 per 0.01 s step is the 313 particles per second of the test name.
    EXPECT_NEAR(perStep, 3.13, 0.1);

    // A zero step emits nothing but still calls the emitter and moves the trail end.
    const std::size_t calls = emitter.emissions.size();
    rocket->update(0.0f);
    ASSERT_EQ(emitter.emissions.size(), calls + 1);
    EXPECT_EQ(emitter.emissions.back().count, 0);
}

TEST_F(RocketTest, WithoutParticlesItDrawsNoRandomNumbers)
{
    auto rocket = launch("Rocket", nullptr);
    std::srand(9);
    const int expected = std::rand();
    std::srand(9);
    rocket->update(0.02f);
    // Reseeding and comparing the next value proves that update drew no random number when there
    // is no emitter.
    EXPECT_EQ(std::rand(), expected);
    EXPECT_EQ(rocket->getTrailEnd(), glm::vec3(rocket->getModelMatrix()[3]));
}

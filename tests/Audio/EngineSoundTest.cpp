/*
 * Checks the two-voice engine hum: how the speed sets each voice's pitch and volume, that play
 * starts two looped pool voices whose gain and pitch come from updateSampleInstances, and that a
 * damaged or missing sample file leaves the hum harmless. The EngineHum fixture first runs
 * VoicePool::SetUp, which resets the pool and the volumes. It then writes a mono 16-bit tone to
 * Audio/EngineShepard.wav, so each test finds the hum's file in its scratch folder.
 */
#include "VoicePool.h"

#include "Audio/EngineSound.h"
#include "Audio/Sample.h"
#include "Kit/Resource/FileManager.h"

#include <cstdio>

using namespace audiotest;

namespace {

class EngineHum : public VoicePool
{
protected:
    void SetUp() override
    {
        VoicePool::SetUp();
        writeFile("Audio/EngineShepard.wav", wav(1, 22050, 16, tone(1, 22050, 16, 2205, 110)));
    }
};

} // namespace

TEST_F(EngineHum, PitchAndVolumeFollowTheSpeed)
{
    EngineSound hum;
    hum.play();
    struct Case {
        float speed, phase, volume0, volume1, pitch0, pitch1;
    };
    // The phases fit the fractional part of speed × 0.065: speed 20 gives 1.3, kept as 0.3, and
    // speed 40 gives 2.6, kept as 0.6. At speeds 0 and 10 both voices are silent, and at speed 15
    // half of 0.15 is split 0.95 to 0.05.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.625f},
        {10.0f, 0.65f, 0.0f, 0.0f, 0.7375f, 1.1125f},
        {15.0f, 0.975f, 0.5f * 0.15f * 0.95f, 0.5f * 0.15f * 0.05f, 0.98125f, 1.35625f},
        {20.0f, 0.3f, 0.06f, 0.09f, 1.225f, 0.85f},
        {40.0f, 0.6f, 0.03f, 0.12f, 0.7f, 1.075f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        hum.mSpeed = c.speed;
        EXPECT_NEAR(hum.getPhase(), c.phase, 1e-5);
        EXPECT_NEAR(hum.computeVolume(0), c.volume0, 1e-5);
        EXPECT_NEAR(hum.computeVolume(1), c.volume1, 1e-5);
        EXPECT_NEAR(hum.computePitch(0), c.pitch0, 1e-5);
        EXPECT_NEAR(hum.computePitch(1), c.pitch1, 1e-5);
    }
    // Exactly half a cycle: voice 0 keeps its offset, silent at the top of its sweep.
    hum.mSpeed = 0.5f / 0.065f;
    // The quotient need not round to exactly 0.5 in float, so these checks run only when it does.
    if (hum.getPhase() == 0.5f) {
        EXPECT_FLOAT_EQ(hum.computePitch(0), 1.375f);
        EXPECT_FLOAT_EQ(hum.computeVolume(0), 0.0f);
        EXPECT_FLOAT_EQ(hum.computePitch(1), 1.0f);
    }
    // The two weights always share the level.
    for (float speed = 20.0f; speed < 60.0f; speed += 0.37f) {
        // From speed 20 upward the table's weights sum to 0.15 (0.06 + 0.09, 0.03 + 0.12), and
        // this sweep checks the same sum at speeds that fall between the cases.
        hum.mSpeed = speed;
        EXPECT_NEAR(hum.computeVolume(0) + hum.computeVolume(1), 0.15f, 1e-5);
    }
}

TEST_F(EngineHum, TwoLoopedVoicesTakeTheirLevelFromTheUpdate)
{
    setVolumeSetting("SOUND_MaxEffectVolume", 0.5f);
    {
        EngineSound hum;
        hum.play();
        hum.play(); // started once only
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(sourceInt(slotSource(i), AL_SOURCE_STATE), AL_PLAYING);
            EXPECT_EQ(sourceInt(slotSource(i), AL_LOOPING), AL_TRUE);
            // Before the first update the voices play at zero gain.
            EXPECT_EQ(sourceFloat(slotSource(i), AL_GAIN), 0.0f);
        }
        // Slot 2 is untouched, so the second play started no more voices.
        EXPECT_NE(sourceInt(slotSource(2), AL_SOURCE_STATE), AL_PLAYING);

        hum.mSpeed = 20.0f;
        hum.updateSampleInstances();
        // Gain is the effects volume setting times the computed weight: 0.5 × 0.06 and 0.5 × 0.09
        // at speed 20.
        EXPECT_NEAR(sourceFloat(slotSource(0), AL_GAIN), 0.5f * 0.06f, 1e-6);
        EXPECT_NEAR(sourceFloat(slotSource(1), AL_GAIN), 0.5f * 0.09f, 1e-6);
        EXPECT_NEAR(sourceFloat(slotSource(0), AL_PITCH), 1.225f, 1e-5);
        EXPECT_NEAR(sourceFloat(slotSource(1), AL_PITCH), 0.85f, 1e-5);
    }
    // Leaving the scope destroys the hum, and both of its voices must then be stopped.
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(sourceInt(slotSource(i), AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(EngineHum, PlaysWithoutItsFile)
{
    // The cache holds samples by name, so once this sample is loaded the damaged file below would
    // never be read.
    if (Kit::Resource::FileManager<Sample>::the()->exists("EngineShepard.wav"))
        GTEST_SKIP() << "the hum's sample is cached already in this process";
    // A damaged file: no sample, voices that play nothing, harmless updates.
    writeFile("Audio/EngineShepard.wav", "garbage");
    {
        EngineSound broken;
        broken.play();
        broken.mSpeed = 30.0f;
        broken.updateSampleInstances();
        EXPECT_NE(sourceInt(slotSource(0), AL_SOURCE_STATE), AL_PLAYING);
    }
    // A missing file: a silent sample whose two voices follow the speed.
    std::remove("Audio/EngineShepard.wav");
    EngineSound silent;
    silent.play();
    silent.mSpeed = 30.0f;
    silent.updateSampleInstances();
    // The silent sample still yields the weight derived from the speed: 0.135 for voice 0 at speed
    // 30.
    EXPECT_NEAR(silent.computeVolume(0), 0.135f, 1e-6);
}

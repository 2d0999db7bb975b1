// With no audio device the game goes on silently: one error line, and every
// sound call does nothing. This program makes OpenAL look for an output that
// does not exist before the sound system starts.

#include "AudioFixtures.h"

#include "Audio/ChannelVolume.h"
#include "Audio/EngineSound.h"
#include "Audio/FileStream.h"
#include "Audio/LuaAudio.h"
#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Audio/SampleInstance.h"
#include "Audio/SoundSystem.h"
#include "Kit/Resource/FileManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace audiotest;

// Setting ALSOFT_DRIVERS before the first SoundSystem::the() call makes opening the device fail.
// The log must then hold exactly this one error line, both after start-up and after every call
// below.
TEST(NoDevice, OneErrorLineThenEverythingIsQuiet)
{
    enterScratchFolder();
    setenv("ALSOFT_DRIVERS", "no-such-output", 1);
    writeFile("Audio/EngineShepard.wav", wav(1, 22050, 16, tone(1, 22050, 16, 2205, 110)));
    writeFile("Audio/beep.wav", wav(2, 22050, 8, tone(2, 22050, 8, 2205, 440)));
    writeOgg("Audio/music.ogg", 2, 44100, 4410,
             [](long f, int) { return 0.5f * std::sin(0.06f * static_cast<float>(f)); });

    CapturedLog log;
    // This first call starts the sound system, so the failed start is logged here.
    auto system = SoundSystem::the();
    EXPECT_EQ(log.text(), "Error:   Could not initialize Sound System: Could not open device.\n");
    EXPECT_FALSE(system->isAvailable());

    auto sample =
        Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile("beep.wav", "Audio/"));
    // Samples still load and cache without a device, but their instances are invalid and each call
    // on them does nothing.
    ASSERT_TRUE(sample);
    auto instance = sample->play(true, 1.0f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
    EXPECT_FALSE(instance->isValid());
    EXPECT_FALSE(instance->isPlaying());
    instance->setVolume(0.5f);
    instance->stop();
    // With no sources there is never a free channel to reserve.
    EXPECT_FALSE(system->reserveChannel().found);
    LuaAudio::play("beep.wav");
    LuaAudio::playPitch("beep.wav", 2.0f);

    {
        EngineSound hum;
        hum.play();
        hum.mSpeed = 25.0f;
        // The hum's play and update must also pass without voices.
        hum.updateSampleInstances();
    }
    {
        FileStream music("Audio/music.ogg", CHANNEL_MUSIC);
        // Without a device the stream does not open, so play, update, volume, pitch and pause do
        // nothing.
        EXPECT_FALSE(music.isOpen());
        music.play();
        for (int i = 0; i < 5; ++i)
            music.update();
        music.setVolume(0.2f);
        music.setPitch(0.5f);
        music.pause();
    }
    system->destroy();
    // destroy releases every registered buffer, leaving the count at 0.
    EXPECT_EQ(system->getBufferCount(), 0u);
    EXPECT_EQ(log.text(), "Error:   Could not initialize Sound System: Could not open device.\n");
}

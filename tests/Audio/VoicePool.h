#pragma once

// Brings the shared sound system into a known state before each test: every
// pool voice stopped, the handle counter back at its start, volumes set, and a
// scratch folder with an "Audio" folder as working directory.

#include "AudioFixtures.h"

#include "Audio/SoundSystem.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace audiotest {

class VoicePool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        enterScratchFolder();
        setVolumeSetting("SOUND_MaxEffectVolume", 1.0f);
        setVolumeSetting("SOUND_MaxMusicVolume", 1.0f);
        auto system = SoundSystem::the();
        ASSERT_TRUE(system->isAvailable());
        for (unsigned i = 0; i < system->getSourceCount(); ++i)
            alSourceStop(system->getChannelInformation(i).source);
        system->setLastHandle(0);
    }

    static ALint sourceInt(unsigned source, ALenum what)
    {
        ALint v = 0;
        alGetSourcei(source, what, &v);
        return v;
    }

    static float sourceFloat(unsigned source, ALenum what)
    {
        float v = 0;
        alGetSourcef(source, what, &v);
        return v;
    }

    static unsigned slotSource(unsigned index)
    {
        return SoundSystem::the()->getChannelInformation(index).source;
    }

    // Waits (bounded) until the condition holds; false on time-out. The output
    // mixes as the wall clock goes, and on a busy machine it may get little of it.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 60.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

} // namespace audiotest

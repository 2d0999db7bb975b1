/*
 * Controls a voice borrowed by Sample::play through its slot index and the handle issued for that
 * reservation. Each operation first runs isValid, which compares the stored handle with the slot's
 * current one, so a stale instance does nothing once the slot is reserved again.
 */
#include "Audio/SampleInstance.h"

#include "Audio/ChannelVolume.h"
#include "Audio/SoundSystem.h"
#include "Kit/Utils/Log.h"

#include <AL/al.h>

SampleInstance::SampleInstance(unsigned index, unsigned handle, ChannelType channel)
    : mIndex(index), mHandle(handle), mChannel(channel), mValid(true)
{
    if (!isValid()) {
        Kit::Utils::error() << "Created invalid SampleInstance: Handle not found in SoundSystem"
                            << std::endl;
        return;
    }
    // Cached once here; isValid guards every later use of it.
    mSource = SoundSystem::the()->getChannelInformation(mIndex).source;
}

bool SampleInstance::isValid()
{
    if (!mValid)
        return false;
    // isRunning rather than the(), so no sound system is created while the program ends.
    if (!SoundSystem::isRunning()) {
        mValid = false;
        return false;
    }
    auto system = SoundSystem::the();
    // Example: this instance keeps handle 7 for slot 3; a new reservation of slot 3 sets its
    // handle to 8, so this instance turns invalid for good.
    if (mIndex >= system->getSourceCount() ||
        system->getChannelInformation(mIndex).handle != mHandle) {
        mValid = false;
        return false;
    }
    return true;
}

void SampleInstance::setPitch(float pitch)
{
    if (isValid())
        alSourcef(mSource, AL_PITCH, pitch);
}

void SampleInstance::setVolume(float volume)
{
    if (isValid())
        alSourcef(mSource, AL_GAIN, getChannelVolume(mChannel) * volume);
}

void SampleInstance::setPosition(float x, float y, float z)
{
    if (isValid())
        alSource3f(mSource, AL_POSITION, x, y, z);
}

void SampleInstance::resume()
{
    if (isValid())
        alSourcePlay(mSource);
}

void SampleInstance::pause()
{
    if (isValid())
        alSourcePause(mSource);
}

void SampleInstance::stop()
{
    if (!isValid())
        return;
    alSourceStop(mSource);
    mValid = false;
}

bool SampleInstance::isPlaying()
{
    if (!isValid())
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

/*
 * Opens the default OpenAL device and context, makes a fixed pool of sources and hands them out by
 * slot index plus a generation handle that reserveChannel raises on each reservation. It also
 * tracks every buffer registered by samples, so that destroy can delete sources, buffers, context
 * and device together. destroy runs from an atexit hook and from the destructor, and returns at
 * once when the device is already closed.
 */
#include "Audio/SoundSystem.h"

#include "Kit/Utils/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

using Kit::Utils::debug;
using Kit::Utils::error;

SoundSystem::SoundSystem()
{
    // The slot vectors are sized before the device opens, so slot lookups stay in range even when
    // no output is available.
    mSources.assign(mSourceCount, 0);
    mHandles.assign(mSourceCount, 0);
    mDevice = alcOpenDevice(nullptr);
    if (!mDevice) {
        error() << "Could not initialize Sound System: Could not open device." << std::endl;
        return;
    }
    mContext = alcCreateContext(mDevice, nullptr);
    if (!mContext) {
        error() << "Could not initialize Sound System: Could not create context." << std::endl;
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        return;
    }
    alcMakeContextCurrent(mContext);
    if (alcGetError(mDevice) != ALC_NO_ERROR) {
        error() << "Could not initialize Sound System: Error during initialization."
                << std::endl;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        return;
    }
    for (unsigned i = 0; i < mSourceCount; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        mSources[i] = source;
    }
    debug() << "Sound System initialized." << std::endl;
    // Registered only after a successful start; the hook tears the system down at process exit.
    std::atexit(destroySoundSystem);
}

SoundSystem::~SoundSystem()
{
    destroy();
}

ChannelReservation SoundSystem::reserveChannel()
{
    ChannelReservation reservation;
    if (!isAvailable())
        return reservation;
    for (unsigned i = 0; i < mSourceCount; ++i) {
        // Handle 0 marks a slot never reserved; a reserved slot becomes free again once its source
        // is stopped or initial.
        bool free = mHandles[i] == 0;
        if (!free) {
            ALint state = AL_INITIAL;
            alGetSourcei(mSources[i], AL_SOURCE_STATE, &state);
            free = state != AL_PLAYING && state != AL_PAUSED;
        }
        if (!free)
            continue;
        ++mNextHandle;
        // 0 is skipped because it means unreserved: after setLastHandle with the largest unsigned
        // value, the next handle issued is 1.
        if (mNextHandle == 0)
            mNextHandle = 1;
        mHandles[i] = mNextHandle;
        reservation.found = true;
        reservation.information = getChannelInformation(i);
        return reservation;
    }
    return reservation;
}

ChannelInformation SoundSystem::getChannelInformation(unsigned index) const
{
    ChannelInformation information;
    // An out-of-range index gives a default-constructed ChannelInformation.
    if (index >= mSourceCount)
        return information;
    information.index = index;
    information.source = mSources[index];
    information.handle = mHandles[index];
    return information;
}

void SoundSystem::registerBuffer(unsigned buffer)
{
    mBuffers.insert(buffer);
}

void SoundSystem::unregisterBuffer(unsigned buffer)
{
    mBuffers.erase(buffer);
}

void SoundSystem::destroy()
{
    if (!mDevice)
        return;
    debug() << "Destroying SoundSystem ..." << std::endl;
    for (unsigned i = 0; i < mSourceCount; ++i) {
        ALuint source = mSources[i];
        alDeleteSources(1, &source);
        mSources[i] = 0;
    }
    for (unsigned buffer : mBuffers) {
        ALuint name = buffer;
        alDeleteBuffers(1, &name);
    }
    mBuffers.clear();
    // The context stops being current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
    mContext = nullptr;
    alcCloseDevice(mDevice);
    mDevice = nullptr;
}

void destroySoundSystem()
{
    SoundSystem::the()->destroy();
}

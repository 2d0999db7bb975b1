/*
 * Wraps one OpenAL buffer: the constructor makes it and registers it with the sound system,
 * setData fills it, and play borrows a pooled source, points it at the buffer and starts it.
 * Without audio output the buffer stays 0 and every call leaves OpenAL alone.
 */
#include "Audio/Sample.h"

#include "Audio/ChannelVolume.h"
#include "Audio/SampleInstance.h"
#include "Audio/SoundSystem.h"
#include "Kit/Utils/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

Sample::Sample()
{
    auto system = SoundSystem::the();
    if (!system->isAvailable())
        return;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    mBuffer = buffer;
    system->registerBuffer(mBuffer);
}

void Sample::setData(int format, int frequency, int size, const void* data)
{
    if (mBuffer == 0 || !SoundSystem::the()->isAvailable())
        return;
    alBufferData(mBuffer, format, data, size, frequency);
}

std::shared_ptr<SampleInstance> Sample::play(bool loop, float volume, float pitch,
                                             ChannelType channel, float x, float y,
                                             float z) const
{
    auto system = SoundSystem::the();
    if (!system->isAvailable())
        return std::make_shared<SampleInstance>();
    // Gives a free slot with a fresh handle; the returned instance keeps both so it can tell later
    // whether the slot was reserved again.
    const ChannelReservation reservation = system->reserveChannel();
    if (!reservation.found) {
        Kit::Utils::debug() << "No free sources available for playing" << std::endl;
        return std::make_shared<SampleInstance>();
    }
    const ALuint source = reservation.information.source;
    ALCcontext* context = system->getContext();
    // Suspending the context lets all the source settings below take effect together with the
    // start.
    alcSuspendContext(context);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(mBuffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Example: channel volume 0.5 and volume 0.8 give a gain of 0.4.
    alSourcef(source, AL_GAIN, getChannelVolume(channel) * volume);
    alSourcef(source, AL_PITCH, pitch);
    alSource3f(source, AL_POSITION, x, y, z);
    alSourceRewind(source);
    alSourcePlay(source);
    alcProcessContext(context);
    return std::make_shared<SampleInstance>(reservation.information.index,
                                            reservation.information.handle, channel);
}

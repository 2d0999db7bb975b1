#pragma once

#include "Audio/ChannelType.h"

// A weak handle on a voice that plays a sample. Every operation does nothing
// once the voice's slot was reserved again for another sound or the instance
// was stopped. Dropping an instance does not stop its voice.
class SampleInstance
{
public:
    // An instance that plays nothing.
    SampleInstance() = default;
    SampleInstance(unsigned index, unsigned handle, ChannelType channel);

    bool isValid();
    void setPitch(float pitch);
    // The gain is the channel volume (read now) times volume.
    void setVolume(float volume);
    void setPosition(float x, float y, float z);
    void resume();
    void pause();
    // Stops the voice and frees its slot; the instance is dead afterwards.
    void stop();
    // A paused or finished sound is not playing.
    bool isPlaying();

private:
    unsigned mSource = 0;
    unsigned mIndex = 0;
    unsigned mHandle = 0;
    ChannelType mChannel = CHANNEL_EFFECTS;
    bool mValid = false;
};

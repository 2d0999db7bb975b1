#pragma once

#include "Audio/ChannelType.h"

#include <memory>

class SampleInstance;

// A sound effect: one OpenAL buffer, filled once. The buffer is registered with
// the sound system, which deletes it at shut-down; a sample never deletes it.
class Sample
{
public:
    Sample();

    // Hands the bytes to OpenAL, which copies them.
    void setData(int format, int frequency, int size, const void* data);

    // Plays the sample on a free voice of the pool, from its beginning. With
    // every voice busy (or no audio output) nothing plays and the instance is
    // invalid.
    std::shared_ptr<SampleInstance> play(bool loop, float volume, float pitch,
                                         ChannelType channel, float x, float y, float z) const;

    unsigned getBuffer() const { return mBuffer; }

private:
    unsigned mBuffer = 0;
};

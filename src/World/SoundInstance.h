#pragma once

// A sound that is playing: what a world object keeps so it can silence it.
// The audio system implements it; stopping a sound that has already ended or
// whose voice was reused does nothing.
class SoundInstance
{
public:
    virtual ~SoundInstance() = default;
    virtual void stop() = 0;
};

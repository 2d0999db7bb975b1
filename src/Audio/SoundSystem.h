#pragma once

#include "Audio/ChannelReservation.h"
#include "Kit/Base/Singleton.h"

#include <AL/alc.h>

#include <set>
#include <vector>


// The single owner of the audio output: the default OpenAL device and its
// context, a pool of 32 voices (OpenAL sources) that sound effects borrow by
// slot and generation handle, and every OpenAL buffer the audio creates.
//
// When no device can be opened the system logs one error line and runs
// without output: isAvailable() is false, no voice can be reserved and every
// user leaves OpenAL alone.
class SoundSystem : public Kit::Base::Singleton<SoundSystem>
{
public:
    ~SoundSystem() override;

    // The first free slot (never reserved, or its voice neither playing nor
    // paused), with a new handle; found is false when every voice is busy.
    ChannelReservation reserveChannel();

    // Slot index must be below the pool size.
    ChannelInformation getChannelInformation(unsigned index) const;

    void registerBuffer(unsigned buffer);
    void unregisterBuffer(unsigned buffer);

    // Deletes the voices and every registered buffer and closes the device.
    // Later calls do nothing.
    void destroy();

    // True while a device and context are open.
    bool isAvailable() const { return mDevice != nullptr; }
    // True when the sound system was made and its output is open; unlike
    // the(), never makes it (safe while the program ends).
    static bool isRunning() { return spInstance && spInstance->isAvailable(); }
    ALCcontext* getContext() const { return mContext; }
    unsigned getSourceCount() const { return mSourceCount; }
    std::size_t getBufferCount() const { return mBuffers.size(); }

    // Sets the last handle issued; the next reservation issues the one after
    // it (wrapping past the largest value to 1).
    void setLastHandle(unsigned handle) { mNextHandle = handle; }

private:
    friend class Kit::Base::Singleton<SoundSystem>;
    SoundSystem();

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    std::vector<unsigned> mSources;
    std::set<unsigned> mBuffers;
    std::vector<unsigned> mHandles;
    unsigned mNextHandle = 0;
    unsigned mSourceCount = 32;
};

// The process exit hook: shuts the sound system down.
void destroySoundSystem();

#pragma once

#include "Audio/ChannelType.h"

#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

// Music streamed from an Ogg Vorbis file: the decoder fills a ring of four
// OpenAL buffers, at most three queued at a time on a source of the stream's
// own, and the file loops for ever. The owner calls update() once per frame;
// the queue is kept full whatever the frame rate.
//
// A stream whose file cannot be opened (or that has no audio output) plays
// nothing: every operation on it leaves OpenAL and the decoder alone.
class FileStream
{
public:
    FileStream(const std::string& path, ChannelType channel);
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Reclaims played buffers and queues as many fresh ones (at least one
    // while the ring has room) and, while playing, starts a source that is not
    // playing on a full ring and refreshes the gain.
    void update();
    void play();
    void pause();
    // Decoding restarts at the beginning of the file.
    void rewind();
    void setPitch(float pitch);
    void setVolume(float volume);
    void setPosition(float x, float y, float z);

    bool isOpen() const { return mOpen; }
    unsigned getSource() const { return mSource; }
    int getChannels() const { return mChannels; }
    int getRate() const { return mRate; }
    // The OpenAL buffers of the ring, in ring order.
    const std::vector<unsigned>& getBuffers() const { return mBuffers; }

    // How often in a row a refill tolerates a read that brings no bytes
    // (decoder errors, or an end of file right after looping) before it
    // gives the rest of the buffer as silence.
    static constexpr unsigned kMaxStalledReads = 8;

private:
    // Decodes and queues the next buffer of the ring; false when the ring is full.
    bool refill();
    // Takes played buffers off the queue; how many.
    unsigned reclaim();
    float gain() const;

    OggVorbis_File mVorbisFile{};
    int mChannels = 0;
    int mRate = 0;
    unsigned mSource = 0;
    ChannelType mChannel;
    float mVolume = 1.0f;
    unsigned mBufferCount = 4;
    unsigned mBufferSize = 32768;
    std::vector<char> mDecodeBuffer;
    unsigned mFill = 0;
    unsigned mFirstQueued = 0;
    unsigned mNextToFill = 1;
    std::vector<unsigned> mBuffers;
    bool mPlaying = false;
    bool mOpen = false;
};

#include "Audio/FileStream.h"

#include "Audio/ChannelVolume.h"
#include "Audio/SoundSystem.h"
#include "Kit/Utils/Log.h"

#include <AL/al.h>

#include <algorithm>

using Kit::Utils::debug;

namespace {

const char* openErrorText(int result)
{
    switch (result) {
    case OV_EREAD:
        return "A read from media returned an error.";
    case OV_EFAULT:
        return "Internal logic fault; indicates a bug or heap/stack corruption.";
    case OV_ENOTVORBIS:
        return "Bitstream does not contain any Vorbis data.";
    case OV_EBADHEADER:
        return "Invalid Vorbis bitstream header.";
    case OV_EVERSION:
        return "Vorbis version mismatch.";
    default:
        return nullptr;
    }
}

} // namespace

FileStream::FileStream(const std::string& path, ChannelType channel)
    : mChannel(channel), mDecodeBuffer(mBufferSize, 0), mBuffers(mBufferCount, 0)
{
    auto system = SoundSystem::the();
    if (!system->isAvailable())
        return;

    const int result = ov_fopen(path.c_str(), &mVorbisFile);
    if (result != 0) {
        debug() << "Error " << result << " while loading " << path << ":" << std::endl;
        if (const char* text = openErrorText(result))
            debug() << text << std::endl;
        return;
    }
    const vorbis_info* info = ov_info(&mVorbisFile, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1) {
        debug() << "Error while loading " << path << ": only mono and stereo streams are played"
                << std::endl;
        ov_clear(&mVorbisFile);
        return;
    }
    mChannels = info->channels;
    mRate = static_cast<int>(info->rate);
    mOpen = true;

    ALuint source = 0;
    alGenSources(1, &source);
    mSource = source;
    alSourcef(mSource, AL_GAIN, gain());
    for (unsigned i = 0; i < mBufferCount; ++i) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        mBuffers[i] = buffer;
        system->registerBuffer(buffer);
    }
}

FileStream::~FileStream()
{
    if (!mOpen)
        return;
    ov_clear(&mVorbisFile);
    if (SoundSystem::isRunning()) {
        ALuint source = mSource;
        alDeleteSources(1, &source);
    }
}

float FileStream::gain() const
{
    return getChannelVolume(mChannel) * mVolume;
}

bool FileStream::refill()
{
    if (mNextToFill == mFirstQueued)
        return false;
    unsigned stalled = 0;
    while (mFill < mBufferSize) {
        int bitstream = 0;
        const long n = ov_read(&mVorbisFile, mDecodeBuffer.data() + mFill,
                               static_cast<int>(mBufferSize - mFill), 0, 2, 1, &bitstream);
        if (n > 0) {
            mFill += static_cast<unsigned>(std::min<long>(n, mBufferSize - mFill));
            stalled = 0;
            continue;
        }
        if (++stalled > kMaxStalledReads) {
            std::fill(mDecodeBuffer.begin() + mFill, mDecodeBuffer.end(), 0);
            mFill = mBufferSize;
            break;
        }
        if (n == 0)
            ov_raw_seek_lap(&mVorbisFile, 0);
    }
    const ALuint buffer = mBuffers[mNextToFill];
    alBufferData(buffer, mChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 mDecodeBuffer.data(), static_cast<ALsizei>(mBufferSize), mRate);
    alSourceQueueBuffers(mSource, 1, &buffer);
    mFill = 0;
    mNextToFill = (mNextToFill + 1) % mBufferCount;
    return true;
}

unsigned FileStream::reclaim()
{
    unsigned reclaimed = 0;
    unsigned k = mFirstQueued;
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        mBuffers[k] = buffer;
        ALint now = 0;
        alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &now);
        if (now >= processed) // nothing came off the queue: do not spin
            break;
        mFirstQueued = (static_cast<unsigned>(processed - now) + mFirstQueued) % mBufferCount;
        k = (k + 1) % mBufferCount;
        reclaimed += static_cast<unsigned>(processed - now);
        processed = now;
    }
    return reclaimed;
}

void FileStream::update()
{
    if (!mOpen || !SoundSystem::isRunning())
        return;
    // Played buffers come off the queue before the next one goes on: a source
    // that ran dry reports every queued buffer as played, and would otherwise
    // lose the fresh one before it is restarted.
    //
    // As many buffers go on as came off since the last frame (at least one),
    // so the queue stays full however long the frames are: a frame longer
    // than one buffer's music (about 0.19 s, common at five frames a second
    // on a software renderer) no longer drains the queue a little every
    // frame until the music stops and starts again. At a steady frame rate
    // above five a second this is still one buffer a frame.
    const unsigned played = reclaim();
    for (unsigned n = std::max(played, 1u); n > 0 && refill(); --n) {
    }
    if (!mPlaying)
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        // Starting, or the queue ran dry during a frame longer than all of
        // it: the whole ring goes on first, so the music has its full lead
        // again instead of one buffer that runs out before the next frame.
        while (refill()) {
        }
        debug() << "Starting music streaming on source " << mSource << std::endl;
        alSourceRewind(mSource);
        alSourcePlay(mSource);
    }
    alSourcef(mSource, AL_GAIN, gain());
}

void FileStream::play()
{
    if (!mOpen || !SoundSystem::isRunning())
        return;
    mPlaying = true;
    alSourcePlay(mSource);
}

void FileStream::pause()
{
    if (!mOpen || !SoundSystem::isRunning())
        return;
    mPlaying = false;
    alSourcePause(mSource);
}

void FileStream::rewind()
{
    if (mOpen)
        ov_raw_seek_lap(&mVorbisFile, 0);
}

void FileStream::setPitch(float pitch)
{
    if (mOpen && SoundSystem::isRunning())
        alSourcef(mSource, AL_PITCH, pitch);
}

void FileStream::setVolume(float volume)
{
    mVolume = volume;
    if (mOpen && SoundSystem::isRunning())
        alSourcef(mSource, AL_GAIN, gain());
}

void FileStream::setPosition(float x, float y, float z)
{
    if (mOpen && SoundSystem::isRunning())
        alSource3f(mSource, AL_POSITION, x, y, z);
}

// Plays through OpenAL Soft's wave-file writer and listens to what came out.
// This program chooses its own output before the sound system starts.

#include "AudioFixtures.h"

#include "Audio/FileStream.h"
#include "Audio/LuaAudio.h"
#include "Audio/SoundSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

using namespace audiotest;

namespace {

// The samples of the written file's data chunk (16-bit, interleaved).
struct Recording {
    int channels = 0;
    int rate = 0;
    std::vector<int> samples; // first channel only
};

Recording readRecording(const std::string& path)
{
    const Bytes file = readFile(path);
    Recording r;
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(file[at]) |
                                     (static_cast<unsigned char>(file[at + 1]) << 8));
    };
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string id = file.substr(at, 4);
        const std::size_t size = u16(at + 4) | (u16(at + 6) << 16);
        if (id == "fmt ") {
            r.channels = static_cast<int>(u16(at + 10));
            r.rate = static_cast<int>(u16(at + 12) | (u16(at + 14) << 16));
            EXPECT_EQ(u16(at + 22), 16u) << "bits per sample";
        } else if (id == "data") {
            // The header's size is only filled in at close; read to the end.
            for (std::size_t i = at + 8; i + 1 < file.size(); i += 2 * r.channels)
                r.samples.push_back(static_cast<short>(u16(i)));
            break;
        }
        at += 8 + size + (size & 1);
    }
    return r;
}

// The stretches of sound (first and last sample louder than the threshold),
// where a quiet run shorter than maxGap samples does not split a stretch.
std::vector<std::pair<long, long>> audibleSpans(const std::vector<int>& samples, int threshold,
                                                long maxGap)
{
    std::vector<std::pair<long, long>> spans;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= threshold)
            continue;
        const long at = static_cast<long>(i);
        if (!spans.empty() && at - spans.back().second <= maxGap)
            spans.back().second = at;
        else
            spans.push_back({at, at});
    }
    return spans;
}

// Runs step until it says done; false when that took longer than the bound.
bool waitUntil(const std::function<bool()>& done, double seconds = 60.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The output's own clock: the seconds of sound the writer has mixed so far, the
// first of them at the start of the file. The writer mixes a step at a time as
// the wall clock moves, and after a stall (a busy machine) it mixes the steps it
// missed at once: only this clock says where in the file something happened.
// A play or pause reaches the mix at the clock's value when the mixer next runs.
class OutputClock
{
public:
    OutputClock()
    {
        mDevice = alcGetContextsDevice(SoundSystem::the()->getContext());
        if (mDevice && alcIsExtensionPresent(mDevice, "ALC_SOFT_device_clock"))
            mGet = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(mDevice, "alcGetInteger64vSOFT"));
    }

    bool works() const { return mGet != nullptr; }

    double seconds() const
    {
        ALCint64SOFT nanoseconds = 0;
        mGet(mDevice, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds) * 1e-9;
    }

    // Waits (bounded) until the writer has mixed past the given second.
    bool reach(double second) const
    {
        return waitUntil([&] { return seconds() >= second; });
    }

private:
    ALCdevice* mDevice = nullptr;
    LPALCGETINTEGER64VSOFT mGet = nullptr;
};

} // namespace

TEST(WaveOutput, SamplesAndLoopedMusicAreHeardForTheirLength)
{
    const std::string folder = enterScratchFolder();
    const std::string output = folder + "/out.wav";
    writeFile(folder + "/alsoft.conf", "[general]\nfrequency = 44100\nchannels = stereo\n"
                                       "sample-type = int16\n[wave]\nfile = " + output + "\n");
    setenv("ALSOFT_CONF", (folder + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setVolumeSetting("SOUND_MaxEffectVolume", 1.0f);

    // 0.3 s of 440 Hz at 22050 Hz, played at twice the pitch: 0.15 s of sound.
    writeFile("Audio/beep.wav", wav(1, 22050, 16, tone(1, 22050, 16, 6615, 440, 0.8f)));
    ASSERT_TRUE(SoundSystem::the()->isAvailable());
    const OutputClock clock;
    ASSERT_TRUE(clock.works()) << "the output has no clock to tell where in the file a sound is";
    // The writer runs a little silence first, so the sound does not start at sample 0.
    ASSERT_TRUE(clock.reach(0.05));
    LuaAudio::playPitch("beep.wav", 2.0f);
    const unsigned source = SoundSystem::the()->getChannelInformation(0).source;
    ASSERT_TRUE(waitUntil([&] {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }));
    ASSERT_TRUE(clock.reach(clock.seconds() + 0.05));

    // Music from a 0.05 s file, pumped every few milliseconds: it must loop
    // without a gap for as long as it plays. Where it starts and stops in the
    // file is known to within the clock readings around the play and the pause.
    setVolumeSetting("SOUND_MaxMusicVolume", 1.0f);
    writeOgg("Audio/loop.ogg", 2, 44100, 2205,
             [](long f, int) { return 0.6f * std::sin(0.0627f * static_cast<float>(f)); });
    double startEarliest = 0, startLatest = 0, pauseEarliest = 0, pauseLatest = 0;
    {
        FileStream music("Audio/loop.ogg", CHANNEL_MUSIC);
        ASSERT_TRUE(music.isOpen());
        music.play();
        startEarliest = clock.seconds();
        music.update(); // the first update queues the ring and starts the source
        startLatest = clock.seconds();
        // Half a second of music in the file: about ten loops of it, and more
        // than two of the stream's buffers.
        ASSERT_TRUE(waitUntil([&] {
            music.update();
            return clock.seconds() >= startLatest + 0.5;
        }));
        pauseEarliest = clock.seconds();
        music.pause();
        pauseLatest = clock.seconds();
        // Paused, not yet gone: the pause alone silences it.
        ASSERT_TRUE(clock.reach(pauseLatest + 0.05));
    }
    SoundSystem::the()->destroy();
    {
        CapturedLog log;
        SoundSystem::the()->destroy();
        EXPECT_EQ(log.text(), "");
    }

    const Recording r = readRecording(output);
    ASSERT_EQ(r.channels, 2);
    ASSERT_EQ(r.rate, 44100);
    // A quiet run of 2 ms splits a stretch; the tones cross zero far more often.
    const auto spans = audibleSpans(r.samples, 2000, r.rate / 500);
    ASSERT_EQ(spans.size(), 2u) << "expected the beep, then the music, with silence around them";
    const auto [first, last] = spans[0];
    EXPECT_NEAR(static_cast<double>(last - first) / r.rate, 0.15, 0.01);
    double energy = 0;
    for (long i = first; i <= last; ++i)
        energy += double(r.samples[i]) * r.samples[i];
    const double rms = std::sqrt(energy / double(last - first + 1));
    EXPECT_GT(rms, 3000.0) << "the tone is too quiet";

    // The music sounded without a gap from its start to its pause: some ten
    // loops of its file. (A few milliseconds for the mixer's steps and the
    // quiet samples around the tone's zero crossings.)
    const double tolerance = 0.005;
    const double musicStart = static_cast<double>(spans[1].first) / r.rate;
    const double musicEnd = static_cast<double>(spans[1].second) / r.rate;
    EXPECT_GE(musicStart, startEarliest - tolerance);
    EXPECT_LE(musicStart, startLatest + tolerance);
    EXPECT_GE(musicEnd, pauseEarliest - tolerance);
    EXPECT_LE(musicEnd, pauseLatest + tolerance);
    EXPECT_GE(musicEnd - musicStart, 0.5 - tolerance);
}

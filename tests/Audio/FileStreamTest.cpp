#include "VoicePool.h"

#include "Audio/FileStream.h"

#include <cmath>
#include <random>

using namespace audiotest;

namespace {

class Music : public VoicePool
{
protected:
    void SetUp() override
    {
        VoicePool::SetUp();
        // 0.05 s: shorter than one buffer, so every refill wraps several times.
        writeOgg("Audio/short.ogg", 2, 44100, 2205, [](long f, int c) {
            return 0.5f * std::sin(0.0626f * static_cast<float>(f) * (c + 1));
        });
        writeOgg("Audio/mono.ogg", 1, 22050, 30000,
                 [](long f, int) { return 0.4f * std::sin(0.05f * static_cast<float>(f)); });
    }

    static ALint queued(const FileStream& s) { return sourceInt(s.getSource(), AL_BUFFERS_QUEUED); }

    // The format of the first buffer the stream filled.
    static void expectFirstBuffer(const FileStream& s, int channels, int rate)
    {
        const unsigned buffer = s.getBuffers()[1];
        ALint v = 0;
        alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &v);
        EXPECT_EQ(v, channels);
        alGetBufferi(static_cast<ALuint>(buffer), AL_BITS, &v);
        EXPECT_EQ(v, 16);
        alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &v);
        EXPECT_EQ(v, rate);
        alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &v);
        EXPECT_EQ(v, 32768);
    }
};

} // namespace

TEST_F(Music, FillsAtMostThreeBuffersOneAFrame)
{
    FileStream stereo("Audio/short.ogg", CHANNEL_MUSIC);
    ASSERT_TRUE(stereo.isOpen());
    EXPECT_EQ(queued(stereo), 0);
    for (int frame = 1; frame <= 5; ++frame) {
        stereo.update();
        EXPECT_EQ(queued(stereo), std::min(frame, 3));
    }
    expectFirstBuffer(stereo, 2, 44100);
    EXPECT_NE(sourceInt(stereo.getSource(), AL_SOURCE_STATE), AL_PLAYING);

    FileStream mono("Audio/mono.ogg", CHANNEL_MUSIC);
    mono.update();
    expectFirstBuffer(mono, 1, 22050);
}

TEST_F(Music, LoopsForEverWhenPumpedEveryFrame)
{
    FileStream stream("Audio/short.ogg", CHANNEL_MUSIC);
    stream.play();
    stream.setPitch(8.0f); // plays the buffers eight times as fast
    CapturedLog log;
    int consumed = 0;
    int frames = 0;
    const bool done = waitFor([&] {
        consumed += sourceInt(stream.getSource(), AL_BUFFERS_PROCESSED);
        stream.update();
        ++frames;
        EXPECT_LE(queued(stream), 3);
        return consumed >= 12; // four times round the ring, about 45 loops of the file
    });
    ASSERT_TRUE(done) << "consumed " << consumed << " buffers in " << frames << " frames";
    // Slowed right down before it is looked at: an output that stalled and then
    // mixes what it missed at once could play the whole ring out in between.
    stream.setPitch(0.01f);
    stream.update();
    EXPECT_EQ(sourceInt(stream.getSource(), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GE(queued(stream), 1);
    const std::string start = "Debug:   Starting music streaming on source " +
                              std::to_string(stream.getSource()) + "\n";
    EXPECT_EQ(log.text().substr(0, start.size()), start);
}

TEST_F(Music, PauseKeepsTheSourceQuietAndPlayRestartsIt)
{
    FileStream stream("Audio/mono.ogg", CHANNEL_MUSIC);
    stream.play();
    {
        CapturedLog log;
        stream.update();
        EXPECT_EQ(log.text(), "Debug:   Starting music streaming on source " +
                                  std::to_string(stream.getSource()) + "\n");
        EXPECT_EQ(sourceInt(stream.getSource(), AL_SOURCE_STATE), AL_PLAYING);
    }
    stream.pause();
    {
        CapturedLog log;
        for (int i = 0; i < 4; ++i)
            stream.update();
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(sourceInt(stream.getSource(), AL_SOURCE_STATE), AL_PAUSED);
        EXPECT_LE(queued(stream), 3);
    }
    stream.play();
    stream.update();
    EXPECT_EQ(sourceInt(stream.getSource(), AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(Music, RestartsAfterRunningDry)
{
    FileStream stream("Audio/short.ogg", CHANNEL_MUSIC);
    stream.setPitch(8.0f);
    stream.update();
    stream.play();
    ASSERT_TRUE(waitFor(
        [&] { return sourceInt(stream.getSource(), AL_SOURCE_STATE) == AL_STOPPED; }));
    // Slow the voice right down, so the restarted buffer cannot play out before
    // the checks below however busy the machine is.
    stream.setPitch(0.01f);
    CapturedLog log;
    stream.update();
    EXPECT_EQ(log.text(), "Debug:   Starting music streaming on source " +
                              std::to_string(stream.getSource()) + "\n");
    EXPECT_EQ(sourceInt(stream.getSource(), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(queued(stream), 3) << "a restart begins on the whole ring, not on one buffer";
}

// Frames as long as a buffer's music (a game at five frames a second): the
// queue is topped up with what played, so the music never runs dry and is
// started only once. (One buffer plays for about 0.19 s; a frame would have to
// stall for two more before the source could stop.)
TEST_F(Music, FramesAsLongAsABufferNeverLetTheMusicRunDry)
{
    FileStream stream("Audio/short.ogg", CHANNEL_MUSIC);
    CapturedLog log;
    stream.play();
    stream.update();
    EXPECT_EQ(queued(stream), 3) << "the music starts on a full ring";
    int consumed = 0;
    for (int frame = 0; frame < 6; ++frame) {
        int played = 0;
        ASSERT_TRUE(waitFor([&] {
            played = sourceInt(stream.getSource(), AL_BUFFERS_PROCESSED);
            return played >= 1;
        }));
        consumed += played;
        stream.update();
        EXPECT_EQ(queued(stream), 3) << "frame " << frame;
        EXPECT_EQ(sourceInt(stream.getSource(), AL_SOURCE_STATE), AL_PLAYING) << "frame " << frame;
    }
    EXPECT_GE(consumed, 6);
    const std::string start = "Debug:   Starting music streaming on source " + std::to_string(stream.getSource());
    EXPECT_EQ(log.count(start), 1) << log.text();
}

TEST_F(Music, TheGainFollowsTheMusicVolumeWithinAFrame)
{
    setVolumeSetting("SOUND_MaxMusicVolume", 0.4f);
    FileStream stream("Audio/mono.ogg", CHANNEL_MUSIC);
    EXPECT_NEAR(sourceFloat(stream.getSource(), AL_GAIN), 0.4f, 1e-6);
    stream.setVolume(0.5f);
    EXPECT_NEAR(sourceFloat(stream.getSource(), AL_GAIN), 0.2f, 1e-6);
    stream.play();
    setVolumeSetting("SOUND_MaxMusicVolume", 0.8f);
    stream.update();
    EXPECT_NEAR(sourceFloat(stream.getSource(), AL_GAIN), 0.4f, 1e-6);
    stream.setPitch(0.5f);
    stream.update();
    EXPECT_FLOAT_EQ(sourceFloat(stream.getSource(), AL_PITCH), 0.5f);
}

TEST_F(Music, AFileThatDoesNotOpenIsReportedAndPlaysNothing)
{
    writeFile("Audio/text.ogg", std::string(5000, 'x'));
    writeOgg("Audio/surround.ogg", 3, 44100, 4410, [](long f, int c) {
        return 0.3f * std::sin(0.01f * static_cast<float>(f * (c + 1)));
    });
    struct Case {
        const char* path;
        std::string log;
    };
    const Case cases[] = {
        {"Audio/missing.ogg", "Debug:   Error -1 while loading Audio/missing.ogg:\n"},
        {"Audio/text.ogg", "Debug:   Error -132 while loading Audio/text.ogg:\n"
                           "Debug:   Bitstream does not contain any Vorbis data.\n"},
        // Queued as mono it would play as noise: refused instead.
        {"Audio/surround.ogg", "Debug:   Error while loading Audio/surround.ogg: only mono and "
                               "stereo streams are played\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CapturedLog log;
        FileStream stream(c.path, CHANNEL_MUSIC);
        EXPECT_FALSE(stream.isOpen());
        EXPECT_EQ(stream.getSource(), 0u);
        stream.play();
        stream.update();
        stream.setVolume(0.3f);
        stream.setPitch(2.0f);
        stream.setPosition(1, 2, 3);
        stream.rewind();
        stream.pause();
        EXPECT_EQ(log.text(), c.log);
    }
}

// Damaged music files: truncated at many lengths and with scrambled bytes.
// Every refill must end (bounded retries on decoder errors) and queue whole
// buffers, whatever the decoder makes of the file.
TEST_F(Music, SurvivesTruncatedAndScrambledFiles)
{
    const Bytes good = readFile("Audio/mono.ogg");
    std::mt19937 random(11);
    std::vector<Bytes> files;
    for (std::size_t n = 0; n < good.size(); n += good.size() / 12 + 1)
        files.push_back(good.substr(0, n));
    for (int round = 0; round < 24; ++round) {
        Bytes file = good;
        const int flips = 1 + static_cast<int>(random() % 40);
        // Keep the headers mostly whole so the decoder gets to the audio.
        const std::size_t from = round % 2 ? 0 : std::min<std::size_t>(4000, file.size() / 2);
        for (int i = 0; i < flips; ++i)
            file[from + random() % (file.size() - from)] = static_cast<char>(random());
        files.push_back(file);
    }
    // Every audio page broken: the decoder finds nothing to play at all.
    Bytes silent = good;
    for (std::size_t i = 4000; i < silent.size(); i += 7)
        silent[i] = static_cast<char>(silent[i] ^ 0x5a);
    files.push_back(silent);

    int opened = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        writeFile("Audio/damaged.ogg", files[i]);
        CapturedLog log;
        FileStream stream("Audio/damaged.ogg", CHANNEL_MUSIC);
        if (!stream.isOpen()) {
            EXPECT_NE(i, files.size() - 1) << "the file with broken audio pages should open";
            continue;
        }
        ++opened;
        stream.play();
        for (int frame = 0; frame < 4; ++frame)
            stream.update();
        EXPECT_EQ(queued(stream), 3) << "file " << i;
    }
    EXPECT_GE(opened, 5);
}

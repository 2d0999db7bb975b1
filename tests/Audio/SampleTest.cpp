/*
 * Tests the sound system's pool of voices through Sample and SampleInstance: how handles are
 * numbered and reused, how slots are chosen, how an instance goes stale, how gain follows the
 * channel volumes, and how the sample cache, the Lua play helpers, reloading and the buffer
 * registry behave. Each Samples test starts from VoicePool::SetUp, with every voice stopped and
 * the handle counter at 0, so the first play gets handle 1 on slot 0. Each test writes its tone
 * files into the scratch Audio folder and loads them through FileManager<Sample>.
 */
#include "VoicePool.h"

#include "Audio/ChannelVolume.h"
#include "Audio/LuaAudio.h"
#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Audio/SampleInstance.h"
#include "Audio/SoundSystem.h"
#include "Kit/Resource/FileManager.h"

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

using namespace audiotest;
using Kit::Resource::FileManager;

namespace {

// Writes mono 16-bit tones at 22050 Hz and plays them looped, at volume 1 and pitch 1, on the
// effects channel at position 0.
class Samples : public VoicePool
{
protected:
    // A looped tone, written to Audio/<name> and loaded through the cache.
    std::shared_ptr<const Sample> loadTone(const std::string& name, unsigned frames = 4000)
    {
        writeFile("Audio/" + name, wav(1, 22050, 16, tone(1, 22050, 16, frames, 440)));
        return FileManager<Sample>::the()->get(SampleControlFile(name, "Audio/"));
    }

    std::shared_ptr<SampleInstance> loop(const std::shared_ptr<const Sample>& s)
    {
        return s->play(true, 1.0f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
    }
};

} // namespace

// Each test runs in a process of its own: the sound system starts here.
TEST(SoundSystemStart, SaysSoOnTheDebugChannel)
{
    // Only the first start logs the line, so a process that has already started the system cannot
    // check it.
    if (SoundSystem::isRunning())
        GTEST_SKIP() << "the sound system was started by an earlier test of this process";
    CapturedLog log;
    ASSERT_TRUE(SoundSystem::the()->isAvailable());
    EXPECT_EQ(log.text(), "Debug:   Sound System initialized.\n");
}

TEST_F(Samples, HandlesCountUpAndTheLowestFreeSlotWins)
{
    auto sample = loadTone("hum.wav");
    ASSERT_TRUE(sample);
    auto first = loop(sample);
    auto second = loop(sample);
    ChannelInformation a = SoundSystem::the()->getChannelInformation(0);
    ChannelInformation b = SoundSystem::the()->getChannelInformation(1);
    // The counter starts at 0 after SetUp, so the first two plays get handles 1 and 2 on slots 0
    // and 1.
    EXPECT_EQ(a.handle, 1u);
    EXPECT_EQ(b.handle, 2u);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    // The voice plays the sample's own buffer.
    EXPECT_EQ(sourceInt(a.source, AL_BUFFER), static_cast<ALint>(sample->getBuffer()));

    first->stop();
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(sourceInt(a.source, AL_SOURCE_STATE), AL_STOPPED);
    // Slot 0 is the lowest free slot, so it takes the next handle, 3, while the old instance's
    // handle 1 no longer matches it.
    auto third = sample->play(false, 0.25f, 1.5f, CHANNEL_EFFECTS, 0, 0, 0);
    EXPECT_EQ(SoundSystem::the()->getChannelInformation(0).handle, 3u);
    EXPECT_TRUE(third->isPlaying());
    // Every property is set anew on each play.
    EXPECT_EQ(sourceInt(a.source, AL_LOOPING), AL_FALSE);
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_GAIN), 0.25f);
    EXPECT_FLOAT_EQ(sourceFloat(a.source, AL_PITCH), 1.5f);

    // The counter skips 0 when it wraps.
    SoundSystem::the()->setLastHandle(std::numeric_limits<unsigned>::max());
    second->stop();
    auto fourth = loop(sample);
    EXPECT_EQ(SoundSystem::the()->getChannelInformation(1).handle, 1u);
    EXPECT_TRUE(fourth->isValid());
}

TEST_F(Samples, AnOldInstanceLeavesTheNewerSoundOnItsSlotAlone)
{
    auto sample = loadTone("old.wav");
    auto old = loop(sample);
    old->stop();
    // The stopped instance no longer owns slot 0, so none of the calls below may touch the sound
    // that newer now plays there.
    old->stop(); // a second stop does nothing
    auto newer = sample->play(true, 0.5f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
    const unsigned source = slotSource(0);
    old->setVolume(0.1f);
    old->setPitch(3.0f);
    old->pause();
    old->stop();
    EXPECT_FALSE(old->isValid());
    EXPECT_FALSE(old->isPlaying());
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.5f);
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_PITCH), 1.0f);
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);

    // Even when the slot comes back to the same handle, a stopped instance stays dead.
    newer->stop();
    // With the counter at 1, slot 0 gets handle 2 again, the handle newer had. The old instance
    // must still stay invalid.
    SoundSystem::the()->setLastHandle(1);
    auto again = loop(sample);
    EXPECT_EQ(SoundSystem::the()->getChannelInformation(0).handle, 2u);
    EXPECT_FALSE(old->isValid());
}

TEST_F(Samples, AFullPoolPlaysNothingUntilAVoiceIsFree)
{
    auto sample = loadTone("busy.wav");
    std::vector<std::shared_ptr<SampleInstance>> voices;
    // Thirty-two loops fill every slot of the pool that this test expects.
    for (int i = 0; i < 32; ++i)
        voices.push_back(loop(sample));
    voices[3]->pause();
    EXPECT_FALSE(voices[3]->isPlaying());
    // A paused voice keeps its slot and its handle.
    EXPECT_TRUE(voices[3]->isValid());

    {
        CapturedLog log;
        auto extra = loop(sample);
        // With no free slot the play is logged and returns a dead instance, and calls on that
        // instance do nothing.
        EXPECT_EQ(log.text(), "Debug:   No free sources available for playing\n");
        EXPECT_FALSE(extra->isValid());
        EXPECT_FALSE(extra->isPlaying());
        extra->stop();
        extra->setVolume(1.0f);
    }
    for (unsigned i = 0; i < 32; ++i)
        EXPECT_EQ(SoundSystem::the()->getChannelInformation(i).handle, i + 1);

    voices[3]->resume();
    EXPECT_TRUE(voices[3]->isPlaying());
    voices[20]->stop();
    voices[9]->stop();
    // Slots 9 and 20 are free, and the lowest one, 9, takes the next handle, 33. The instance that
    // held slot 9 goes invalid at once, and the stopped voice on slot 20 is also invalid.
    auto next = loop(sample);
    EXPECT_TRUE(next->isPlaying());
    EXPECT_EQ(SoundSystem::the()->getChannelInformation(9).handle, 33u);
    EXPECT_FALSE(voices[9]->isValid());
    EXPECT_TRUE(voices[20]->isValid() == false);
}

TEST_F(Samples, AFinishedVoiceStaysValidUntilItsSlotIsTakenAgain)
{
    // 220 frames at 22050 Hz last about 10 ms, so the sound ends on its own well within waitFor's
    // time limit.
    auto shortOne = loadTone("blip.wav", 220); // 10 ms
    auto blip = shortOne->play(false, 1.0f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !blip->isPlaying(); }));
    EXPECT_TRUE(blip->isValid());
    auto next = shortOne->play(false, 1.0f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
    // A new play takes slot 0 again with handle 2, and only now does the finished instance go
    // invalid.
    EXPECT_EQ(SoundSystem::the()->getChannelInformation(0).handle, 2u);
    EXPECT_FALSE(blip->isValid());
}

TEST_F(Samples, GainIsTheChannelVolumeTimesTheSoundsVolume)
{
    auto sample = loadTone("gain.wav");
    setVolumeSetting("SOUND_MaxEffectVolume", 0.3f);
    auto effect = sample->play(true, 0.5f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
    // Gain is the effects setting times the sound's volume: 0.3 × 0.5 = 0.15.
    EXPECT_NEAR(sourceFloat(slotSource(0), AL_GAIN), 0.15f, 1e-6);
    setVolumeSetting("SOUND_MaxEffectVolume", 0.8f);
    effect->setVolume(0.5f);
    // setVolume reads the current setting, so the gain becomes 0.8 × 0.5 = 0.4.
    EXPECT_NEAR(sourceFloat(slotSource(0), AL_GAIN), 0.4f, 1e-6);

    auto music = sample->play(true, 0.5f, 1.0f, CHANNEL_MUSIC, 0, 0, 0);
    // The music setting is still 1.0, so the gain is 0.5.
    EXPECT_NEAR(sourceFloat(slotSource(1), AL_GAIN), 0.5f, 1e-6);
    setVolumeSetting("SOUND_MaxMusicVolume", 0.0f);
    EXPECT_EQ(getChannelVolume(CHANNEL_MUSIC), 0.0f);
    // A channel type without a volume setting is expected to read 1.0, so the gain stays at the
    // sound's 0.7.
    EXPECT_EQ(getChannelVolume(static_cast<ChannelType>(2)), 1.0f);
    auto other = sample->play(true, 0.7f, 1.0f, static_cast<ChannelType>(2), 0, 0, 0);
    EXPECT_NEAR(sourceFloat(slotSource(2), AL_GAIN), 0.7f, 1e-6);
}

TEST_F(Samples, TheCacheLoadsEachNameOnceAndReportsWhatItCannotLoad)
{
    auto& cache = *FileManager<Sample>::the();
    writeFile("Audio/stereo8.wav", wav(2, 11025, 8, tone(2, 11025, 8, 300, 440)));
    auto sample = cache.get(SampleControlFile("stereo8.wav", "Audio/"));
    ASSERT_TRUE(sample);
    // The same file name asked for without the folder returns the cached object.
    EXPECT_EQ(cache.get(SampleControlFile("stereo8.wav")), sample);
    ALint size = 0, channels = 0, frequency = 0;
    alGetBufferi(sample->getBuffer(), AL_SIZE, &size);
    alGetBufferi(sample->getBuffer(), AL_CHANNELS, &channels);
    alGetBufferi(sample->getBuffer(), AL_FREQUENCY, &frequency);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(frequency, 11025);
    EXPECT_GT(size, 0);

    {
        // A missing file: a warning, and a silent sample that is cached.
        CapturedLog log;
        // A missing file yields a silent sample, which is cached and can be played on a valid
        // instance.
        auto missing = cache.get(SampleControlFile("nothere.wav", "Audio/"));
        ASSERT_TRUE(missing);
        EXPECT_EQ(cache.get(SampleControlFile("nothere.wav", "Audio/")), missing);
        EXPECT_EQ(log.text(), "Warning: SampleControlFile::loadWAV: could not open "
                              "Audio/nothere.wav; nothere.wav stays silent\n");
        auto silent = missing->play(false, 1.0f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0);
        EXPECT_TRUE(silent->isValid());
    }
    {
        // A damaged file: both messages once, however often it is asked
        // for while it stays as it is; nothing cached.
        writeFile("Audio/broken.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
        CapturedLog log;
        // The damaged file fails on both requests, yet the expected log holds each message only
        // once, and nothing is cached under its name.
        EXPECT_FALSE(cache.get(SampleControlFile("broken.wav", "Audio/")));
        EXPECT_FALSE(cache.get(SampleControlFile("broken.wav", "Audio/")));
        const std::string once = "Error:   broken.wav: expected fmt chunk not found\n"
                                 "Error:   FileManager::getResource: Resource could not be "
                                 "loaded: broken.wav\n";
        EXPECT_EQ(log.text(), once);
        EXPECT_FALSE(cache.exists("broken.wav"));
    }
}

TEST_F(Samples, ScriptsPlayByNameAtTheEffectsVolume)
{
    writeFile("Audio/ComboStart.wav", wav(1, 22050, 16, tone(1, 22050, 16, 22050, 440)));
    setVolumeSetting("SOUND_MaxEffectVolume", 0.6f);
    // playPitch plays once, not looped, at the effects volume, and plain play uses pitch 1 on the
    // next slot.
    LuaAudio::playPitch("ComboStart.wav", 2.0f);
    EXPECT_EQ(sourceInt(slotSource(0), AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_FLOAT_EQ(sourceFloat(slotSource(0), AL_PITCH), 2.0f);
    EXPECT_NEAR(sourceFloat(slotSource(0), AL_GAIN), 0.6f, 1e-6);
    EXPECT_EQ(sourceInt(slotSource(0), AL_LOOPING), AL_FALSE);
    LuaAudio::play("ComboStart.wav");
    EXPECT_FLOAT_EQ(sourceFloat(slotSource(1), AL_PITCH), 1.0f);

    CapturedLog log;
    writeFile("Audio/bad.wav", "not a wave");
    // The file does not load, so slot 2 must not be playing, and the log must name the file.
    LuaAudio::play("bad.wav"); // logged by the cache, nothing plays
    EXPECT_EQ(sourceInt(slotSource(2), AL_SOURCE_STATE) == AL_PLAYING, false);
    EXPECT_NE(log.text().find("Resource could not be loaded: bad.wav"), std::string::npos);
}

TEST_F(Samples, AnInstanceMadeWithAStaleHandleIsDeadFromTheStart)
{
    auto sample = loadTone("stale.wav");
    auto current = loop(sample);
    CapturedLog log;
    // Handle 12345 matches no slot, so the instance is logged as invalid at construction, and
    // stopping it leaves the sound on slot 0 playing.
    SampleInstance stale(0, 12345, CHANNEL_EFFECTS);
    EXPECT_EQ(log.text(), "Error:   Created invalid SampleInstance: Handle not found in SoundSystem\n");
    EXPECT_FALSE(stale.isValid());
    stale.stop();
    EXPECT_TRUE(current->isPlaying());
}

TEST_F(Samples, AChangedFileIsReloadedIntoTheSameSample)
{
    writeFile("Audio/reload.wav", wav(1, 8000, 8, tone(1, 8000, 8, 100, 440)));
    SampleControlFile controller("reload.wav");
    std::shared_ptr<Sample> sample = controller.create();
    ASSERT_TRUE(sample);
    EXPECT_TRUE(controller.update(sample)); // the first look finds a new time
    EXPECT_FALSE(controller.update(sample));
    writeFile("Audio/reload.wav", wav(2, 16000, 16, tone(2, 16000, 16, 100, 440)));
    // The access time is left at now, and the modification time is set five seconds ahead. That
    // way the change is seen even when both writes fall in the same second.
    struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    times[1].tv_sec = time(nullptr) + 5;
    times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, "Audio/reload.wav", times, 0);
    // The reload goes into the same Sample object, whose buffer now holds stereo data.
    EXPECT_TRUE(controller.update(sample));
    ALint channels = 0;
    alGetBufferi(sample->getBuffer(), AL_CHANNELS, &channels);
    EXPECT_EQ(channels, 2);
}

TEST_F(Samples, ABufferRegisteredTwiceIsKeptOnce)
{
    auto system = SoundSystem::the();
    const std::size_t before = system->getBufferCount();
    // Constructing a Sample registers its buffer once.
    Sample sample;
    EXPECT_EQ(system->getBufferCount(), before + 1);
    system->registerBuffer(sample.getBuffer());
    EXPECT_EQ(system->getBufferCount(), before + 1);
    // Registering the same buffer again, or unregistering an unknown one, leaves the count
    // unchanged.
    system->unregisterBuffer(987654);
    EXPECT_EQ(system->getBufferCount(), before + 1);
}

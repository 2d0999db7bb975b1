#include "AudioFixtures.h"

#include "Audio/EngineSound.h"
#include "Audio/FileStream.h"
#include "Audio/WavReader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace audiotest;

namespace {

// The benchmarks play on OpenAL's null output unless told otherwise, and run
// in a folder of their own under /tmp that is also their HOME, so the
// volume settings they touch never reach the user's settings files.
void useQuietOutput()
{
    static const bool ready = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string folder = "/tmp/toruna-bench-audio.XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
        setenv("HOME", folder.c_str(), 1);
        enterScratchFolder();
        setVolumeSetting("SOUND_MaxEffectVolume", 0.5f);
        setVolumeSetting("SOUND_MaxMusicVolume", 0.5f);
        return true;
    }();
    (void)ready;
}

} // namespace

// Reading one second of 44.1 kHz stereo from memory: the start-up preload reads
// every sample of the audio folder this way.
static void BM_WavReadOneSecond(benchmark::State& state)
{
    const Bytes file = wav(2, 44100, 16, tone(2, 44100, 16, 44100, 440));
    for (auto _ : state) {
        std::istringstream in(file);
        auto data = WavReader::read(in, "bench.wav");
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_WavReadOneSecond);

// The most a music stream costs in one frame: decoding and queueing one 32 KiB buffer.
static void BM_MusicRefillOneBuffer(benchmark::State& state)
{
    useQuietOutput();
    writeOgg("Audio/bench.ogg", 2, 44100, 441000,
             [](long f, int c) { return 0.5f * std::sin(0.06f * static_cast<float>(f) * (c + 1)); });
    for (auto _ : state) {
        state.PauseTiming();
        auto stream = std::make_unique<FileStream>("Audio/bench.ogg", CHANNEL_MUSIC);
        state.ResumeTiming();
        stream->update();
        state.PauseTiming();
        stream.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MusicRefillOneBuffer)->Unit(benchmark::kMicrosecond);

// The engine hum's per-frame work: two voices, volume and pitch each.
static void BM_EngineHumUpdate(benchmark::State& state)
{
    useQuietOutput();
    writeFile("Audio/EngineShepard.wav", wav(1, 22050, 16, tone(1, 22050, 16, 22050, 110)));
    EngineSound hum;
    hum.play();
    float speed = 10.0f;
    for (auto _ : state) {
        hum.mSpeed = speed;
        hum.updateSampleInstances();
        speed += 0.01f;
    }
}
BENCHMARK(BM_EngineHumUpdate);

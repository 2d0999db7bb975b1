// The sounds and music in Audio/: WAV files in the layout the sample loader reads
// (RIFF, WAVE, "fmt " first, PCM of 8 or 16 bits, mono or stereo), one-shots that
// start and end quietly, loops and music whose end joins their start, Ogg files that
// decode to their full length, and deterministic generators.
#include "DataFolder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Decoded audio in one shape for both WAV and Ogg sources: samples stay interleaved as signed
// 16-bit values, so frame i of channel c sits at index i * channels + c.
struct Pcm {
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved, 8-bit data widened
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads an unsigned little-endian integer of 1 to 4 bytes starting at offset at, folding in from
// the highest byte down: bytes 10 27 give 0x2710, that is 10000.
std::uint32_t le(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Reads a WAV the way the game's loader does and reports every deviation.
Pcm readWav(const std::string& name, std::vector<std::string>& problems)
{
    const std::string s = DataFolder::read(DataFolder::root() / "Audio" / name);
    Pcm pcm;
    // 44 bytes is the smallest canonical header, so every fixed offset read below lies inside the
    // string.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        problems.push_back("not a RIFF WAVE file");
        return pcm;
    }
    // The fmt fields below are read at fixed offsets 20 to 35, which holds only when fmt is the
    // first chunk.
    if (s.compare(12, 4, "fmt ") != 0) problems.push_back("\"fmt \" does not follow WAVE");
    const std::uint32_t fmtSize = le(s, 16, 4);
    if (le(s, 20, 2) != 1) problems.push_back("not PCM");
    pcm.channels = static_cast<int>(le(s, 22, 2));
    pcm.rate = static_cast<int>(le(s, 24, 4));
    pcm.bits = static_cast<int>(le(s, 34, 2));
    if ((pcm.bits != 8 && pcm.bits != 16) || (pcm.channels != 1 && pcm.channels != 2))
        problems.push_back("format the game cannot play");
    // The fmt body starts at byte 20, so the next chunk begins right after it, e.g. fmtSize 16
    // gives 36. Chunks that are not data are skipped by their declared size plus the 8-byte
    // header.
    std::size_t at = 20 + fmtSize;
    while (at + 8 <= s.size() && s.compare(at, 4, "data") != 0) at += 8 + le(s, at + 4, 4);
    if (at + 8 > s.size()) {
        problems.push_back("no data chunk");
        return pcm;
    }
    // Samples are read to the end of the file whatever size declares, so a mismatch is reported
    // but does not shorten what the tests measure.
    const std::uint32_t size = le(s, at + 4, 4);
    if (at + 8 + size != s.size()) problems.push_back("data chunk size does not match the file");
    // 8-bit WAV is unsigned around 128, so each byte is centred and scaled to 16 bits: 255 becomes
    // 32512, 128 becomes 0 and 0 becomes -32768.
    for (std::size_t i = at + 8; i + (pcm.bits / 8) <= s.size(); i += pcm.bits / 8)
        pcm.samples.push_back(pcm.bits == 16 ? static_cast<std::int16_t>(le(s, i, 2))
                                             : static_cast<std::int16_t>((static_cast<int>(le(s, i, 1)) - 128) * 256));
    return pcm;
}

// Decodes a whole Ogg Vorbis file to 16-bit PCM and reports the logical stream count and declared
// length in frames. If the file cannot be opened, the Pcm stays empty and streams and total are
// left untouched.
Pcm decodeOgg(const std::string& name, long& streams, ogg_int64_t& total)
{
    Pcm pcm;
    OggVorbis_File file;
    const std::string path = (DataFolder::root() / "Audio" / name).string();
    if (ov_fopen(path.c_str(), &file) != 0) return pcm;
    streams = ov_streams(&file);
    total = ov_pcm_total(&file, -1);
    const vorbis_info* info = ov_info(&file, -1);
    pcm.channels = info->channels;
    pcm.rate = static_cast<int>(info->rate);
    pcm.bits = 16;
    char buffer[32768];
    int section = 0;
    // Samples are requested as little-endian, 2-byte and signed. n is the byte count, 0 at the end
    // of the stream, or negative on a gap that is skipped.
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;) {
        if (n < 0) continue;
        const std::size_t old = pcm.samples.size();
        pcm.samples.resize(old + n / 2);
        std::memcpy(pcm.samples.data() + old, buffer, static_cast<std::size_t>(n));
    }
    ov_clear(&file);
    return pcm;
}

double sample(const Pcm& pcm, std::size_t frame, int channel) { return pcm.samples[frame * pcm.channels + channel] / 32768.0; }

// The step from the last frame back to the first must look like any other step of
// the signal: at most a few times the typical (RMS) step between neighbours.
void expectSeamless(const Pcm& pcm, const std::string& name)
{
    // Fewer frames fail here and leave this helper early, which also rules out dividing by frames
    // - 1 = 0 below.
    ASSERT_GT(pcm.frames(), 1000u) << name;
    for (int c = 0; c < pcm.channels; ++c) {
        double sum = 0.0;
        for (std::size_t i = 0; i + 1 < pcm.frames(); ++i) {
            const double d = sample(pcm, i + 1, c) - sample(pcm, i, c);
            sum += d * d;
        }
        // RMS of the neighbour differences. With typical 0.01, the wrap-around step may be up to 5
        // * 0.01 + 0.002 = 0.052; the 0.002 floor spares very smooth signals whose typical step is
        // near zero.
        const double typical = std::sqrt(sum / (pcm.frames() - 1));
        const double join = std::fabs(sample(pcm, 0, c) - sample(pcm, pcm.frames() - 1, c));
        EXPECT_LE(join, 5.0 * typical + 0.002) << name << " jumps where it loops (channel " << c << ")";
    }
}

struct Level {
    double peak = 0.0, rms = 0.0;
};
// Peak and RMS over every channel's samples together, on the -1..1 scale; an empty Pcm gives 0 for
// both because the divisor is at least 1.
Level level(const Pcm& pcm)
{
    Level l;
    for (std::int16_t s : pcm.samples) {
        l.peak = std::max(l.peak, std::fabs(s / 32768.0));
        l.rms += (s / 32768.0) * (s / 32768.0);
    }
    l.rms = std::sqrt(l.rms / std::max<std::size_t>(1, pcm.samples.size()));
    return l;
}

// Duration window in seconds, and loop choosing between the seamless-join check and the quiet
// start and end check.
struct SoundExpectation {
    const char* name;
    bool loop;
    double minSeconds, maxSeconds;
};
void PrintTo(const SoundExpectation& expected, std::ostream* out) { *out << expected.name; }

const SoundExpectation kSounds[] = {
    {"RocketLaunch.wav", false, 0.3, 1.0},  {"RocketLoop.wav", true, 0.5, 2.0},    {"ShieldLoop.wav", true, 1.0, 3.0},
    {"ComboPickup.wav", false, 0.1, 0.4},   {"ComboStart.wav", false, 0.4, 1.3},   {"ComboComplete.wav", false, 0.5, 1.5},
    {"ComboFail.wav", false, 0.4, 1.3},     {"EngineShepard.wav", true, 1.0, 3.0}, {"PickupColor.wav", false, 0.1, 0.5},
    {"PickupBlack.wav", false, 0.2, 1.0},   {"PickupRocket.wav", false, 0.2, 0.8}, {"PickupShield.wav", false, 0.2, 1.0},
    {"PickupLife.wav", false, 0.2, 1.0},    {"PickupCoin.wav", false, 0.2, 0.6},   {"PickupRainbow.wav", false, 0.3, 1.2},
    {"Crash.wav", false, 0.3, 1.2},         {"ShieldHit.wav", false, 0.2, 0.8},    {"Explosion.wav", false, 0.8, 2.0},
    {"SpeedUp.wav", false, 0.3, 1.0},       {"SpeedDown.wav", false, 0.3, 1.0},    {"LevelUp.wav", false, 0.5, 1.5},
    {"Wormhole.wav", false, 0.8, 2.0},
};

class SoundFile : public ::testing::TestWithParam<SoundExpectation> {};

TEST_P(SoundFile, PlaysCleanlyInTheGamesFormat)
{
    const SoundExpectation& expected = GetParam();
    std::vector<std::string> problems;
    const Pcm pcm = readWav(expected.name, problems);
    // Each format problem fails the test without stopping it, so all deviations of one file are
    // shown together.
    for (const auto& p : problems) ADD_FAILURE() << expected.name << ": " << p;
    ASSERT_GT(pcm.frames(), 0u) << expected.name;
    const double seconds = static_cast<double>(pcm.frames()) / pcm.rate;
    EXPECT_GE(seconds, expected.minSeconds) << expected.name;
    EXPECT_LE(seconds, expected.maxSeconds) << expected.name;
    const Level l = level(pcm);
    EXPECT_LT(l.peak, 0.99) << expected.name << " clips";
    EXPECT_GT(l.rms, 0.02) << expected.name << " is nearly silent";
    if (expected.loop) {
        expectSeamless(pcm, expected.name);
    } else {
        // Quick to start, and no click when the voice is freed at the end.
        std::size_t loud = 0;
        while (loud < pcm.frames() && std::fabs(sample(pcm, loud, 0)) < 0.1 * l.peak) ++loud;
        // loud is the first frame whose channel-0 sample reaches a tenth of the peak over all
        // channels; 0.06 s is 2646 frames at 44100 Hz. Only channel 0 is examined here and in the
        // end checks below.
        EXPECT_LT(static_cast<double>(loud) / pcm.rate, 0.06) << expected.name << " starts too slowly";
        EXPECT_LT(std::fabs(sample(pcm, 0, 0)), 0.01) << expected.name;
        EXPECT_LT(std::fabs(sample(pcm, pcm.frames() - 1, 0)), 0.01) << expected.name;
    }
}

// Test names drop the four-character extension: Crash.wav becomes Crash.
INSTANTIATE_TEST_SUITE_P(Audio, SoundFile, ::testing::ValuesIn(kSounds), [](const auto& info) {
    std::string name = info.param.name;
    return name.substr(0, name.size() - 4);
});

TEST(Music, BothPiecesDecodeToTheirWholeLengthAndLoopSeamlessly)
{
    const struct {
        const char* name;
        double seconds;
    } pieces[] = {{"GameMucke.ogg", 96.0}, {"MenuMucke.ogg", 64.0}};
    for (const auto& piece : pieces) {
        long streams = 0;
        ogg_int64_t total = 0;
        const Pcm pcm = decodeOgg(piece.name, streams, total);
        // A failed open leaves channels at 0, so this assertion also stops a missing or
        // undecodable file before any samples are indexed.
        ASSERT_EQ(pcm.channels, 2) << piece.name << " is missing, not Vorbis or not stereo";
        EXPECT_EQ(streams, 1) << piece.name << " must be one logical stream";
        EXPECT_EQ(pcm.rate, 44100);
        // The declared length must be exactly seconds * 44100 frames, e.g. 96 s gives 4233600.
        EXPECT_EQ(total, static_cast<ogg_int64_t>(piece.seconds * 44100)) << piece.name;
        EXPECT_EQ(static_cast<ogg_int64_t>(pcm.frames()), total) << piece.name << " does not decode to its end";
        const Level l = level(pcm);
        EXPECT_GT(l.rms, 0.05) << piece.name;
        EXPECT_LT(l.peak, 1.0) << piece.name;
        // No offset from zero: it would click whenever the stream starts or stops.
        for (int channel = 0; channel < 2; ++channel) {
            double sum = 0.0;
            for (std::size_t i = 0; i < pcm.frames(); ++i) sum += sample(pcm, i, channel);
            EXPECT_LT(std::fabs(sum / static_cast<double>(pcm.frames())), 0.002)
                << piece.name << " channel " << channel << " is off centre";
        }
        expectSeamless(pcm, piece.name);
        // No silent stretch anywhere: every second of the loop carries music.
        for (std::size_t s = 0; s + 1 < static_cast<std::size_t>(piece.seconds); ++s) {
            double energy = 0.0;
            for (std::size_t i = s * 44100; i < (s + 1) * 44100; ++i) energy += sample(pcm, i, 0) * sample(pcm, i, 0);
            EXPECT_GT(std::sqrt(energy / 44100), 0.01) << piece.name << " is silent in second " << s;
        }
    }
}

TEST(AudioGenerators, AreDeterministic)
{
    // Each generator runs into a fresh folder, and its output must equal the shipped file byte for
    // byte.
    const auto sounds = DataFolder::generateInto(TORUNA_SOUNDGEN, "sounds");
    for (const SoundExpectation& expected : kSounds) {
        const std::string file = std::string("Audio/") + expected.name;
        EXPECT_TRUE(DataFolder::read(sounds / file) == DataFolder::read(DataFolder::root() / file)) << file;
    }
    const auto music = DataFolder::generateInto(TORUNA_MUSICGEN, "music");
    for (const char* file : {"Audio/GameMucke.ogg", "Audio/MenuMucke.ogg"})
        EXPECT_TRUE(DataFolder::read(music / file) == DataFolder::read(DataFolder::root() / file)) << file;
}

}

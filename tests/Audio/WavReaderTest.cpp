/*
 * Tests WavReader::read on WAV images built in memory. It checks which PCM layouts map to which
 * OpenAL format, which malformed files are refused with which single error line, how extra chunks
 * and pad bytes are skipped, how the data size is bounded by the file and cut to whole frames, and
 * that random damage never yields more bytes than the file holds. readBytes feeds the bytes
 * through an istringstream under the name x.wav and returns the result together with everything
 * logged during the read.
 */
#include "Audio/WavReader.h"

#include "AudioFixtures.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace audiotest;
using namespace std::string_literals;

namespace {

// The optional is empty when the file was refused, and log holds exactly what the read printed.
struct Read {
    std::optional<WavData> data;
    std::string log;
};

Read readBytes(const Bytes& bytes)
{
    std::istringstream in(bytes);
    // The captured log covers only the read, so each case sees its own messages.
    CapturedLog log;
    Read r;
    r.data = WavReader::read(in, "x.wav");
    r.log = log.text();
    return r;
}

} // namespace

TEST(WavReader, ReadsEveryPcmLayoutOpenAlPlays)
{
    struct Case {
        unsigned channels, bits;
        int format;
    };
    // One case for each mono and stereo layout at 8 and 16 bits. The data bytes must come back
    // unchanged and the log must stay empty.
    const Case cases[] = {{1, 8, AL_FORMAT_MONO8},
                          {2, 8, AL_FORMAT_STEREO8},
                          {1, 16, AL_FORMAT_MONO16},
                          {2, 16, AL_FORMAT_STEREO16}};
    for (const Case& c : cases) {
        const Bytes pcm = tone(c.channels, 22050, c.bits, 100, 440);
        const Read r = readBytes(wav(c.channels, 22050, c.bits, pcm));
        SCOPED_TRACE(std::to_string(c.bits) + " bits " + std::to_string(c.channels) + " ch");
        ASSERT_TRUE(r.data);
        EXPECT_EQ(r.log, "");
        EXPECT_EQ(r.data->format, c.format);
        EXPECT_EQ(r.data->frequency, 22050);
        EXPECT_EQ(std::string(r.data->bytes.begin(), r.data->bytes.end()), pcm);
    }
}

TEST(WavReader, RefusesWhatItCannotPlayWithOneErrorLine)
{
    const Bytes pcm16 = tone(1, 8000, 16, 10, 440);
    const Bytes fmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
    const Bytes data = chunk("data", pcm16);
    // The expected text must match the reader's message exactly, character for character.
    const std::string eof = "Error:   x.wav: reachend end of file without finding data chunk\n";
    struct Case {
        const char* what;
        Bytes file;
        std::string log;
    };
    // Expected outcomes: a "fmt " chunk that is not the first chunk is refused outright. A short
    // or cut fmt, a missing data chunk, or a chunk whose stated size of 4000 runs past the end all
    // end in the end-of-file message. A float format with no data chunk also ends in that message,
    // so data is sought before the PCM check is made.
    const Case cases[] = {
        {"empty file", "", "Error:   x.wav is not a RIFF file\n"},
        {"other container", "RIFX" + wav(1, 8000, 16, pcm16).substr(4),
         "Error:   x.wav is not a RIFF file\n"},
        {"no WAVE", "RIFF\x10\0\0\0AVI LIST"s, "Error:   x.wav contains no WAVE section\n"},
        {"cut after RIFF size", "RIFF\x10\0\0"s, "Error:   x.wav contains no WAVE section\n"},
        {"fmt not first", riff({chunk("LIST", "abcd"), fmt16, data}),
         "Error:   x.wav: expected fmt chunk not found\n"},
        {"fmt shorter than 16", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16).substr(0, 14)), data}),
         eof},
        {"cut inside fmt", riff({fmt16}).substr(0, 30), eof},
        {"no data chunk", riff({fmt16, chunk("LIST", "abcd")}), eof},
        {"chunk runs past the end", riff({fmt16, chunk("LIST", "abcd", 4000), data}), eof},
        {"24-bit stereo", riff({chunk("fmt ", fmtBody(1, 2, 8000, 24)), data}),
         "Error:   x.wav: audio format not supported by OpenAL: 24 bits/sample, 2 channel(s)\n"},
        {"no channels", riff({chunk("fmt ", fmtBody(1, 0, 8000, 16)), data}),
         "Error:   x.wav: audio format not supported by OpenAL: 16 bits/sample, 0 channel(s)\n"},
        {"six channels", riff({chunk("fmt ", fmtBody(1, 6, 8000, 16)), data}),
         "Error:   x.wav: audio format not supported by OpenAL: 16 bits/sample, 6 channel(s)\n"},
        {"rate 0", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), data}),
         "Error:   x.wav: audio format not supported by OpenAL: 16 bits/sample, 1 channel(s), "
         "0 Hz\n"},
        {"absurd rate", riff({chunk("fmt ", fmtBody(1, 1, 0xFFFFFFF0u, 16)), data}),
         "Error:   x.wav: audio format not supported by OpenAL: 16 bits/sample, 1 channel(s), "
         "4294967280 Hz\n"},
        {"IEEE float", riff({chunk("fmt ", fmtBody(3, 1, 8000, 32)), data}),
         "Error:   x.wav contains non-PCM WAVE data\n"},
        {"IEEE float without data", riff({chunk("fmt ", fmtBody(3, 1, 8000, 32))}), eof},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = readBytes(c.file);
        EXPECT_FALSE(r.data);
        EXPECT_EQ(r.log, c.log);
    }
}

TEST(WavReader, SkipsExtraChunksAndTheirPadBytes)
{
    const Bytes pcm = tone(2, 11025, 16, 50, 300);
    const Bytes data = chunk("data", pcm);
    struct Case {
        const char* what;
        Bytes file;
    };
    // The 19-byte fmt and the 7- and 3-byte chunks have odd sizes and are followed by a pad byte.
    // If that byte were not skipped, the next chunk header would be read one byte late.
    const Case cases[] = {
        {"fmt of 18 bytes", riff({chunk("fmt ", fmtBody(1, 2, 11025, 16, Bytes(2, '\0'))), data})},
        {"fmt of 19 bytes with pad", riff({chunk("fmt ", fmtBody(1, 2, 11025, 16, "abc")), data})},
        {"LIST between fmt and data",
         riff({chunk("fmt ", fmtBody(1, 2, 11025, 16)), chunk("LIST", "INFOabcd"), data})},
        {"odd LIST with pad byte",
         riff({chunk("fmt ", fmtBody(1, 2, 11025, 16)), chunk("LIST", "INFOabc"), data})},
        {"two odd chunks",
         riff({chunk("fmt ", fmtBody(1, 2, 11025, 16)), chunk("junk", "a"), chunk("fact", "xyz"),
               data})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = readBytes(c.file);
        ASSERT_TRUE(r.data);
        EXPECT_EQ(r.log, "");
        EXPECT_EQ(r.data->format, AL_FORMAT_STEREO16);
        EXPECT_EQ(std::string(r.data->bytes.begin(), r.data->bytes.end()), pcm);
    }
}

// A data chunk that the file cuts short plays what is there, with a warning
// naming the file; a stated size within the file is taken as it is.
TEST(WavReader, TrustsNoDataSizeAndKeepsWholeFramesOnly)
{
    // 25 stereo 16-bit frames are 25 × 2 × 2 = 100 bytes, with 4 bytes per frame.
    const Bytes pcm = tone(2, 8000, 16, 25, 440); // 100 bytes
    const Bytes fmt = chunk("fmt ", fmtBody(1, 2, 8000, 16));
    const auto cut = [](const char* stated, const char* held) {
        return "Warning: x.wav: the file ends inside its data chunk: " + std::string(held) + " of " + stated +
               " bytes\n";
    };
    struct Case {
        const char* what;
        Bytes file;
        std::size_t bytes;
        std::string log;
    };
    // Expected outcomes: 99 bytes held keep 96, which is 24 whole frames. A stated size of 7 keeps
    // 4. A stated size of 40 is taken as given with no warning, and only a file that ends inside
    // its data chunk gets a warning.
    const Case cases[] = {
        {"stated size beyond the file", riff({fmt}) + "data" + Bytes("\x10\x27\0\0", 4) + pcm, 100,
         cut("10000", "100")},
        {"largest stated size", riff({fmt}) + "data" + Bytes("\xff\xff\xff\xff", 4) + pcm, 100,
         cut("4294967295", "100")},
        {"file ends inside a frame", riff({fmt}) + "data" + Bytes("\x64\0\0\0", 4) +
                                         pcm.substr(0, 99), 96, cut("100", "99")},
        {"file ends right after the header", riff({fmt}) + "data" + Bytes("\x64\0\0\0", 4), 0,
         cut("100", "0")},
        {"stated size inside a frame", riff({fmt, chunk("data", pcm, 7)}), 4, ""},
        {"empty data", riff({fmt, chunk("data", "")}), 0, ""},
        {"stated size smaller than the data", riff({fmt, chunk("data", pcm, 40)}), 40, ""},
        {"stated size of the whole data", riff({fmt, chunk("data", pcm)}), 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = readBytes(c.file);
        ASSERT_TRUE(r.data);
        EXPECT_EQ(r.log, c.log);
        ASSERT_EQ(r.data->bytes.size(), c.bytes);
        EXPECT_EQ(std::string(r.data->bytes.begin(), r.data->bytes.end()), pcm.substr(0, c.bytes));
    }
}

// Damaged files: every truncation of a valid file and random byte changes.
// Nothing may crash, hang, or hold more sample bytes than the file has.
TEST(WavReader, SurvivesTruncatedAndScrambledFiles)
{
    const Bytes good = riff({chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("LIST", "INFOabc"),
                             chunk("data", tone(2, 8000, 16, 64, 440))});
    // Every prefix of the file, from empty to whole, must either be refused or keep no more bytes
    // than the prefix holds.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        const Read r = readBytes(good.substr(0, n));
        if (r.data) {
            EXPECT_LE(r.data->bytes.size(), n);
        }
    }
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        Bytes file = good;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] = static_cast<char>(random());
        // Every third round also cuts the scrambled file to a random length.
        if (round % 3 == 0)
            file.resize(random() % file.size());
        const Read r = readBytes(file);
        if (r.data) {
            EXPECT_LE(r.data->bytes.size(), file.size());
            // Anything accepted must hold only whole frames of channels × bits / 8 bytes.
            const unsigned frame = r.data->channels * r.data->bitsPerSample / 8;
            EXPECT_EQ(r.data->bytes.size() % frame, 0u);
        }
    }
    // Pure random bytes, with and without a RIFF tag in front, carry no expectations: each read
    // only has to return.
    for (int round = 0; round < 300; ++round) {
        Bytes file(random() % 200, '\0');
        for (char& c : file)
            c = static_cast<char>(random());
        readBytes(file);
        readBytes("RIFF" + file);
    }
}

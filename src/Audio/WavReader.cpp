/*
 * Parses a RIFF WAVE stream into WavData: the RIFF and WAVE tags, the fmt chunk, then chunks up to
 * data, all read through ByteSource, which counts the bytes left in the stream. The format is
 * checked only after the data chunk is found, and the sample bytes are cut to what the stream
 * holds, to whole frames and to int range.
 */
#include "Audio/WavReader.h"

#include "Kit/Utils/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

using Kit::Utils::error;

namespace {

// A reader of little-endian fields that knows how many bytes are left, so
// that no size read from the file makes it skip or allocate past the end.
class ByteSource
{
public:
    explicit ByteSource(std::istream& in) : mIn(in)
    {
        // Measures the stream from its current position to its end and returns there; if that
        // fails the badbit is set, so left() is 0 and every read refuses.
        const std::streampos start = in.tellg();
        in.seekg(0, std::ios::end);
        const std::streampos end = in.tellg();
        in.seekg(start);
        if (start >= 0 && end >= start && in.good())
            mLeft = static_cast<std::uint64_t>(end - start);
        else
            in.clear(std::ios::badbit);
    }

    std::uint64_t left() const { return mIn.good() ? mLeft : 0; }

    bool bytes(char* out, std::size_t count)
    {
        // A count larger than the bytes left fails before any read, so a size taken from the file
        // never reads or seeks past the end.
        if (left() < count)
            return false;
        mIn.read(out, static_cast<std::streamsize>(count));
        const auto got = static_cast<std::uint64_t>(mIn.gcount());
        // Clamped so a short read cannot wrap the counter below zero.
        mLeft -= std::min<std::uint64_t>(got, mLeft);
        return got == count;
    }

    bool tag(std::array<char, 4>& out) { return bytes(out.data(), out.size()); }

    bool u16(std::uint32_t& out)
    {
        unsigned char b[2];
        if (!bytes(reinterpret_cast<char*>(b), 2))
            return false;
        // Little-endian: bytes 0x34 then 0x12 give 0x1234.
        out = static_cast<std::uint32_t>(b[0] | (b[1] << 8));
        return true;
    }

    bool u32(std::uint32_t& out)
    {
        unsigned char b[4];
        if (!bytes(reinterpret_cast<char*>(b), 4))
            return false;
        out = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
              (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }

    bool skip(std::uint64_t count)
    {
        if (left() < count)
            return false;
        mIn.seekg(static_cast<std::streamoff>(count), std::ios::cur);
        mLeft -= count;
        return mIn.good();
    }

private:
    std::istream& mIn;
    std::uint64_t mLeft = 0;
};

bool is(const std::array<char, 4>& tag, const char* text)
{
    return std::memcmp(tag.data(), text, 4) == 0;
}

} // namespace

std::optional<WavData> WavReader::read(std::istream& in, const std::string& name)
{
    ByteSource source(in);
    std::array<char, 4> tag{};
    std::uint32_t riffSize = 0;

    if (!source.tag(tag) || !is(tag, "RIFF")) {
        error() << name << " is not a RIFF file" << std::endl;
        return std::nullopt;
    }
    if (!source.u32(riffSize) || !source.tag(tag) || !is(tag, "WAVE")) {
        error() << name << " contains no WAVE section" << std::endl;
        return std::nullopt;
    }
    if (!source.tag(tag) || !is(tag, "fmt ")) {
        error() << name << ": expected fmt chunk not found" << std::endl;
        return std::nullopt;
    }

    const auto endOfFile = [&name]() {
        error() << name << ": reachend end of file without finding data chunk" << std::endl;
        return std::nullopt;
    };

    std::uint32_t fmtSize = 0, audioFormat = 0, channels = 0, frequency = 0, byteRate = 0,
                  blockAlign = 0, bits = 0;
    // fmt must hold at least the 16 standard bytes; any extension plus its pad byte is skipped.
    // Example: fmtSize 18 skips 2 bytes, fmtSize 17 also skips 2 (one extra byte, one pad).
    if (!source.u32(fmtSize) || fmtSize < 16 || !source.u16(audioFormat) ||
        !source.u16(channels) || !source.u32(frequency) || !source.u32(byteRate) ||
        !source.u16(blockAlign) || !source.u16(bits) ||
        !source.skip(std::uint64_t(fmtSize) - 16 + (fmtSize & 1)))
        return endOfFile();

    std::uint32_t chunkSize = 0;
    for (;;) {
        if (!source.tag(tag) || !source.u32(chunkSize))
            return endOfFile();
        if (is(tag, "data"))
            break;
        // Odd-sized chunks carry a pad byte. Nothing left after a skip means no data chunk can
        // follow.
        if (!source.skip(std::uint64_t(chunkSize) + (chunkSize & 1)) || source.left() == 0)
            return endOfFile();
    }

    // Checked after the chunk walk, so a non-PCM file without a data chunk reports the end-of-file
    // error instead.
    if (audioFormat != 1) {
        error() << name << " contains non-PCM WAVE data" << std::endl;
        return std::nullopt;
    }

    WavData data;
    data.channels = channels;
    data.bitsPerSample = bits;
    if (bits == 8 && channels == 1)
        data.format = AL_FORMAT_MONO8;
    else if (bits == 8 && channels == 2)
        data.format = AL_FORMAT_STEREO8;
    else if (bits == 16 && channels == 1)
        data.format = AL_FORMAT_MONO16;
    else if (bits == 16 && channels == 2)
        data.format = AL_FORMAT_STEREO16;
    // A rate of 0 Hz or above 768000 Hz is refused.
    const bool rateOk = frequency >= kMinFrequency && frequency <= kMaxFrequency;
    if (data.format == 0 || !rateOk) {
        error() << name << ": audio format not supported by OpenAL: " << bits
                << " bits/sample, " << channels << " channel(s)";
        if (!rateOk)
            error() << ", " << frequency << " Hz";
        error() << std::endl;
        return std::nullopt;
    }
    data.frequency = static_cast<int>(frequency);

    // Never 0 here: only 8 or 16 bits with 1 or 2 channels got a format, giving 1, 2 or 4 bytes
    // per frame.
    const std::uint64_t frameBytes = channels * bits / 8;
    if (chunkSize > source.left())
        Kit::Utils::warning() << name << ": the file ends inside its data chunk: " << source.left() << " of "
                              << chunkSize << " bytes" << std::endl;
    // Example: stereo 16-bit, chunk size 1003 with 1003 bytes left: size 1003, then cut to 1000
    // for four-byte frames.
    std::uint64_t size = std::min<std::uint64_t>(chunkSize, source.left());
    // Capped so the size still fits the int that Sample::setData takes.
    size = std::min<std::uint64_t>(size, std::numeric_limits<int>::max());
    size -= size % frameBytes;
    data.bytes.resize(size);
    if (size > 0 && !source.bytes(data.bytes.data(), size))
        data.bytes.clear();
    return data;
}

/*
 * Builds sound files byte by byte for the audio tests and sets up the place they run in. put16 and
 * put32 write little-endian integers, and chunk, fmtBody and riff nest into a WAV file, with wav
 * as the plain PCM case and tone supplying its samples. writeOgg drives libvorbisenc and libogg
 * from header packets through analysis blocks to pages until the end-of-stream page is written.
 * enterScratchFolder changes the process's working directory, so files written afterwards by
 * relative path land in the new folder.
 */
#include "AudioFixtures.h"

#include "Kit/Utils/Log.h"
#include "Settings/Settings.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace audiotest {

void put16(Bytes& b, unsigned v)
{
    // Low byte first, as RIFF and WAV store every integer.
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(Bytes& b, std::uint32_t v)
{
    // The low 16 bits go first, so put32 is little-endian like put16.
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

Bytes chunk(const std::string& id, const Bytes& body, long statedSize)
{
    Bytes b = id;
    // A negative statedSize means the body's real length; any other value is written as given,
    // which lets a test make a chunk whose header lies about its size.
    put32(b, statedSize < 0 ? static_cast<std::uint32_t>(body.size())
                            : static_cast<std::uint32_t>(statedSize));
    b += body;
    // The pad byte keeps the next chunk at an even offset and is not counted in the stated size.
    if (body.size() % 2)
        b.push_back('\0');
    return b;
}

Bytes fmtBody(unsigned audioFormat, unsigned channels, unsigned rate, unsigned bits,
              const Bytes& extra)
{
    Bytes b;
    put16(b, audioFormat);
    put16(b, channels);
    put32(b, rate);
    // Byte rate and block align, e.g. 44100 Hz stereo 16-bit gives 176400 bytes per second and 4
    // bytes per frame.
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    return b + extra;
}

Bytes riff(const std::vector<Bytes>& chunks)
{
    Bytes body = "WAVE";
    for (const Bytes& c : chunks)
        body += c;
    Bytes b = "RIFF";
    // The RIFF size counts "WAVE" and every chunk but not the eight bytes of "RIFF" and the size
    // itself.
    put32(b, static_cast<std::uint32_t>(body.size()));
    return b + body;
}

Bytes wav(unsigned channels, unsigned rate, unsigned bits, const Bytes& data)
{
    // Format 1 is integer PCM.
    return riff({chunk("fmt ", fmtBody(1, channels, rate, bits)), chunk("data", data)});
}

Bytes tone(unsigned channels, unsigned rate, unsigned bits, unsigned frames, float hz,
           float amplitude)
{
    Bytes b;
    for (unsigned f = 0; f < frames; ++f) {
        // Every channel of a frame gets the same sample.
        const float v = amplitude * std::sin(6.2831853f * hz * static_cast<float>(f) /
                                             static_cast<float>(rate));
        for (unsigned c = 0; c < channels; ++c) {
            // 8-bit WAV samples are unsigned around 128, while 16-bit samples are signed and
            // masked to their two's-complement low 16 bits.
            if (bits == 8)
                b.push_back(static_cast<char>(static_cast<unsigned char>(128 + v * 127)));
            else
                put16(b, static_cast<unsigned>(static_cast<int>(v * 32767)) & 0xffff);
        }
    }
    return b;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open or a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeOgg(const std::string& path, int channels, long rate, long frames,
              const std::function<float(long, int)>& sample)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + path);
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality 0.3 is the encoder's variable-bitrate setting; channels and rate come straight from
    // the caller.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0)
        throw std::runtime_error("vorbis encoder set-up failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own before any audio page is
    // written.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    }

    const long step = 1024;
    bool done = false;
    long written = 0;
    while (!done) {
        // At most 1024 frames per pass; once all frames are in, n is 0 and the call with 0 tells
        // the encoder the stream has ended.
        const long n = std::min(step, frames - written);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long f = 0; f < n; ++f)
                for (int c = 0; c < channels; ++c)
                    buffer[c][f] = sample(written + f, c);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            written += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
                    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
                    // The loop ends only after the encoder has emitted the page that carries the
                    // end-of-stream mark.
                    if (ogg_page_eos(&page))
                        done = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(out);
}

std::string enterScratchFolder()
{
    const char* home = std::getenv("HOME");
    // The scratch folder goes under HOME when HOME is set and not empty, otherwise under /tmp.
    std::string pattern = std::string(home && *home ? home : "/tmp") + "/audio.XXXXXX";
    // mkdtemp replaces the XXXXXX in pattern in place, so pattern then holds the created path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    // The result of making the Audio folder is not checked.
    mkdir((pattern + "/Audio").c_str(), 0755);
    if (chdir(pattern.c_str()) != 0)
        throw std::runtime_error("cannot enter the scratch folder");
    return pattern;
}

void setVolumeSetting(const std::string& key, float value)
{
    Settings<float>::the()->set(key, value);
}

CapturedLog::CapturedLog()
{
    // The capture from the base class is already running, and unmuting the channels lets their log
    // lines reach it.
    Kit::Utils::muteChannels(false);
}

} // namespace audiotest

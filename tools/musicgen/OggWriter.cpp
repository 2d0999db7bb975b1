/*
 * Encodes a LoopBuffer's two channels into an Ogg Vorbis file with libvorbis. It sets up a VBR
 * encoder, writes the three header packets, then feeds the audio in chunks and turns every
 * finished block into Ogg pages as it goes. Every failure path reports to stderr and returns
 * false; success also needs the file stream to be still good after closing.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <filesystem>
#include <fstream>
#include <iostream>

bool OggWriter::write(const std::string& path, const LoopBuffer& music, int rate, float quality, const std::string& title)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "musicgen: cannot write " << path << '\n';
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, quality) != 0) {
        vorbis_info_clear(&info);
        std::cerr << "musicgen: the encoder refused its settings\n";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "Toruna");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x746f7275);  // fixed serial number: the same bytes every time
    ogg_page page;
    ogg_packet packet;

    auto writePage = [&] {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // Flushing after queuing the three headers puts them on pages of their own ahead of any audio,
    // as Ogg Vorbis expects.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const std::size_t chunk = 4096;
    bool ended = false;
    // Runs until a page flagged end-of-stream has been written, not until the frames run out,
    // since the encoder still holds buffered audio after the last chunk.
    for (std::size_t done = 0; !ended;) {
        const std::size_t count = std::min(chunk, music.frames() - done);
        // Writing zero frames tells the encoder the input has ended, so it flushes its remaining
        // blocks and marks the last packet as end of stream.
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder hands out one float array per channel: 0 takes left, 1 takes right.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                buffer[0][i] = music.left(done + i);
                buffer[1][i] = music.right(done + i);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // Every block ready for analysis is encoded, passed through bitrate management, and its
        // packets are paged out at once, so the file grows chunk by chunk.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing before the check lets a failing final flush show up as a failed write.
    file.close();
    if (!file) {
        std::cerr << "musicgen: writing " << path << " failed\n";
        return false;
    }
    return true;
}

#pragma once

#include "CapturedStdout.h"

// Small sound files made on the fly for the audio tests: WAV files chunk by
// chunk (sizes may lie), Ogg Vorbis files encoded with libvorbisenc, a scratch
// folder to run in, and a capture of the log output.

#include <cstdint>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::string;

void put16(Bytes& b, unsigned v);
void put32(Bytes& b, std::uint32_t v);

// A RIFF chunk: id, the stated size (the body's size unless given), body and
// the pad byte after an odd body.
Bytes chunk(const std::string& id, const Bytes& body, long statedSize = -1);
// The body of a "fmt " chunk of 16 bytes plus any extra bytes.
Bytes fmtBody(unsigned audioFormat, unsigned channels, unsigned rate, unsigned bits,
              const Bytes& extra = "");
// "RIFF", size, "WAVE" and the chunks.
Bytes riff(const std::vector<Bytes>& chunks);
// A whole PCM WAV file.
Bytes wav(unsigned channels, unsigned rate, unsigned bits, const Bytes& data);
// frames of a sine tone in the given format (8-bit unsigned or 16-bit signed).
Bytes tone(unsigned channels, unsigned rate, unsigned bits, unsigned frames, float hz,
           float amplitude = 0.5f);

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

// Encodes frames of 16-bit interleaved samples (values in [-1, 1] from the
// generator, per frame and channel) into an Ogg Vorbis file.
void writeOgg(const std::string& path, int channels, long rate, long frames,
              const std::function<float(long frame, int channel)>& sample);

// Makes a fresh scratch folder below the temporary HOME with an "Audio"
// folder in it and makes it the working directory; returns its path.
std::string enterScratchFolder();

// Sets a float setting the audio reads.
void setVolumeSetting(const std::string& key, float value);

// Captures standard output (the log channels) while it lives.
// Captures standard output with every log channel open.
class CapturedLog : public TestSupport::CapturedStdout
{
public:
    CapturedLog();
};

} // namespace audiotest

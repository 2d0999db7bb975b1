#pragma once

#include "Audio/WavData.h"

#include <istream>
#include <optional>
#include <string>

// Reads a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo. Chunks between
// "fmt " and "data" are skipped (with their pad byte when their size is odd).
// No stated size is trusted: the sample bytes are what the file really holds,
// cut to whole frames. Every refusal is logged on the error channel with the
// given name in front and yields nothing.
class WavReader
{
public:
    static std::optional<WavData> read(std::istream& in, const std::string& name);

    // Frame rates outside this range are refused as unsupported.
    static constexpr unsigned kMinFrequency = 1;
    static constexpr unsigned kMaxFrequency = 768000;
};

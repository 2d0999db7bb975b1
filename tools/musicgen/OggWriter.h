#pragma once
#include "LoopBuffer.h"

#include <string>

// Encodes a stereo loop as one Ogg Vorbis stream (variable bit rate), exactly as long
// as the loop; the same input always gives the same bytes.
class OggWriter {
public:
    static bool write(const std::string& path, const LoopBuffer& music, int rate, float quality, const std::string& title);
};

#pragma once

#include <vector>

// The PCM content of a WAV file as OpenAL takes it: format, frame rate and the
// sample bytes as stored (8-bit unsigned or 16-bit signed little-endian).
struct WavData {
    int format = 0; // AL_FORMAT_MONO8, AL_FORMAT_STEREO8, AL_FORMAT_MONO16 or AL_FORMAT_STEREO16
    int frequency = 0;
    unsigned channels = 0;
    unsigned bitsPerSample = 0;
    std::vector<char> bytes; // whole frames only
};

#pragma once
#include <string>
#include <vector>

// Writes 16-bit PCM WAV files: RIFF, WAVE, a 16-byte "fmt " chunk right after WAVE,
// then "data" (the layout the game's sample loader reads).
class WavFile {
public:
    // `samples` are interleaved when channels is 2; values outside [-1, 1] are clipped.
    static bool write(const std::string& path, const std::vector<float>& samples, int channels, int rate);
};

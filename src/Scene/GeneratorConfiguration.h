#pragma once

#include <cstdint>

// What the scene tells the track generator about the chunk to fill.
struct GeneratorConfiguration
{
    // The scene seed; only its low 32 bits enter the chunk seed.
    std::int64_t mSeed = 0;
    // The smallest subchunk length along x.
    std::uint32_t mMinSubchunkLength = 150;
    // Number of subchunk end points per chunk; the chunk gets one subchunk less.
    std::uint32_t mSubchunkCount = 5;
    // Amplitude of the end-point offsets and of the randomise modifier; handed
    // on to the entity generation.
    std::int32_t mDifficulty = 5;
    // Unlocks shape generators; stored in every created track.
    std::uint32_t mLevel = 0;
    // Lane count of ordinary generated tracks.
    std::uint32_t mLanesPerTrack = 6;
    // A level chunk: its first subchunk is the twisted wormhole track.
    bool mWormholeChunk = false;
};

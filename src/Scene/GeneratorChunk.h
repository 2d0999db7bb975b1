#pragma once

#include "Scene/GeneratorTrack.h"

#include <limits>
#include <memory>
#include <vector>

// The generator's working copy of one chunk: its subchunks, each an ordered
// list of generator tracks (entry track first, exit track last), and the bounds
// of their smoothed curves in chunk-local coordinates. It owns the generator
// tracks until one is released to outlive it.
class GeneratorChunk
{
public:
    using Subchunk = std::vector<GeneratorTrack*>;

    // Appends one subchunk holding the tracks, in order, and takes them over.
    void appendSubchunk(GeneratorTrackList tracks);

    // Hands ownership of one of the chunk's tracks to the caller (null if not held).
    std::unique_ptr<GeneratorTrack> releaseTrack(const GeneratorTrack* track);

    std::vector<Subchunk> mSubchunks;

    float mMinX = std::numeric_limits<float>::max();
    float mMaxX = std::numeric_limits<float>::lowest();
    float mMinY = std::numeric_limits<float>::max();
    float mMaxY = std::numeric_limits<float>::lowest();
    float mMinZ = std::numeric_limits<float>::max();
    float mMaxZ = std::numeric_limits<float>::lowest();

private:
    GeneratorTrackList mOwnedTracks;
};

/*
 * Holds the generated tracks of one chunk, grouped into ordered subchunks, and owns them until a
 * track is handed out.
 */
#include "Scene/GeneratorChunk.h"

#include <algorithm>

void GeneratorChunk::appendSubchunk(GeneratorTrackList tracks)
{
    Subchunk subchunk;
    subchunk.reserve(tracks.size());
    for (auto& track : tracks) {
        subchunk.push_back(track.get());
        // The subchunk keeps raw pointers and the chunk keeps ownership. Moving a unique_ptr does
        // not change the address, so the stored pointers stay valid.
        mOwnedTracks.push_back(std::move(track));
    }
    mSubchunks.push_back(std::move(subchunk));
}

std::unique_ptr<GeneratorTrack> GeneratorChunk::releaseTrack(const GeneratorTrack* track)
{
    auto it = std::find_if(mOwnedTracks.begin(), mOwnedTracks.end(),
                           [track](const auto& owned) { return owned.get() == track; });
    if (it == mOwnedTracks.end())
        return nullptr;
    std::unique_ptr<GeneratorTrack> released = std::move(*it);
    // Only ownership leaves the chunk here, and mSubchunks is left as it was.
    mOwnedTracks.erase(it);
    return released;
}

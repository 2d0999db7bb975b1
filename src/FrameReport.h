#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// How far the game got, for whoever watches its log (the soak test counts
// play in frames, not in seconds, and compares the heap at like moments).
// With "-debug" it writes one line on the debug channel at the first frame of
// every state and one every kPeriod frames:
//   "Frames: 1271 drawn, the first of StateGame, live heap 126903 KB"
//   "Frames: 1300 drawn, live heap 126614 KB"
// counting the frames drawn since the start. The live heap (LiveHeap) is only
// there in builds with AddressSanitizer. Without "-debug" it only counts.
class FrameReport
{
public:
    static constexpr std::uint64_t kPeriod = 25;

    // Called once for every frame drawn; state is the name of the state whose
    // first frame it was, or empty.
    void frameDrawn(const std::string& state = {});

    std::uint64_t framesDrawn() const { return mFrames; }

    // The line for the given frame, without the channel's prefix.
    static std::string line(std::uint64_t frame, const std::string& state,
                            std::optional<std::size_t> liveHeapBytes);

private:
    std::uint64_t mFrames = 0;
};

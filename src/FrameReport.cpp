/*
 * frameDrawn counts every frame and writes line() on the debug channel when the frame starts a
 * state or is a multiple of kPeriod.
 */
#include "FrameReport.h"

#include "Kit/Utils/Log.h"
#include "LiveHeap.h"

void FrameReport::frameDrawn(const std::string& state)
{
    ++mFrames;
    // The count rises before the check, so a muted channel still counts. Example: frame 50 writes,
    // frame 51 only as a state's first.
    if ((state.empty() && mFrames % kPeriod != 0) || Kit::Utils::debug().isMuted())
        return;
    Kit::Utils::debug() << line(mFrames, state, LiveHeap::bytes()) << std::endl;
}

std::string FrameReport::line(std::uint64_t frame, const std::string& state,
                              std::optional<std::size_t> liveHeapBytes)
{
    std::string text = "Frames: " + std::to_string(frame) + " drawn";
    if (!state.empty())
        text += ", the first of " + state;
    if (liveHeapBytes)
        text += ", live heap " + std::to_string(*liveHeapBytes / 1024) + " KB";
    return text;
}

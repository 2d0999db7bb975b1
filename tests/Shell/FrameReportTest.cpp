/*
 * Checks FrameReport, which counts drawn frames and writes a debug line for the first frame of
 * each new state and, in this run, at frames 25 and 50. It also checks LiveHeap, which reports
 * held heap bytes only in AddressSanitizer builds. FrameReport::line builds the text from a frame
 * number, a state name and an optional heap size. The second test captures stdout around
 * frameDrawn, first with the log channels unmuted and then with them muted.
 */
#include "CapturedStdout.h"
#include "FrameReport.h"
#include "Kit/Utils/Log.h"
#include "LiveHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

TEST(FrameReport, LinesSayTheFrameTheStateThatBeganAndTheLiveHeap)
{
    struct Case
    {
        std::uint64_t frame;
        std::string state;
        std::optional<std::size_t> liveHeap;
        std::string line;
    };
    // The heap is shown in whole kilobytes, rounded down: 129949696 / 1024 = 126904, and 1023
    // bytes give 0 KB. An empty state adds no "first of" part, and the largest 64-bit count prints
    // in full.
    const Case cases[] = {
        {25, "", std::nullopt, "Frames: 25 drawn"},
        {1, "StateMainMenu", std::nullopt, "Frames: 1 drawn, the first of StateMainMenu"},
        {1271, "StateGame", 129949696u, "Frames: 1271 drawn, the first of StateGame, live heap 126904 KB"},
        {1300, "", 1023u, "Frames: 1300 drawn, live heap 0 KB"},
        {18446744073709551615u, "", 0u, "Frames: 18446744073709551615 drawn, live heap 0 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameReport::line(c.frame, c.state, c.liveHeap), c.line);
}

TEST(FrameReport, WritesTheFirstFrameOfEveryStateAndEveryPeriodOnlyWithDebug)
{
    FrameReport report;
    {
        TestSupport::CapturedStdout out;
        Kit::Utils::muteChannels(false);
        report.frameDrawn("StateMainMenu");
        for (int i = 2; i <= 30; ++i)
            report.frameDrawn();
        report.frameDrawn("StateGame");
        for (int i = 32; i <= 60; ++i)
            report.frameDrawn();
        Kit::Utils::muteChannels(true);
        EXPECT_EQ(report.framesDrawn(), 60u);
        // Four lines in 60 frames: frames 1 and 31, where a state began, and the periodic frames
        // 25 and 50.
        EXPECT_EQ(out.count("Frames: "), 4) << out.text();
        EXPECT_EQ(out.count("Debug:   Frames: 1 drawn, the first of StateMainMenu"), 1) << out.text();
        EXPECT_EQ(out.count("Frames: 25 drawn"), 1) << out.text();
        EXPECT_EQ(out.count("Frames: 31 drawn, the first of StateGame"), 1) << out.text();
        EXPECT_EQ(out.count("Frames: 50 drawn"), 1) << out.text();
        // Every line carries the heap figure when LiveHeap has one, and none does otherwise.
        EXPECT_EQ(out.count("live heap"), LiveHeap::bytes() ? 4 : 0) << out.text();
    }
    {
        // The game without -debug: the frames are still counted, nothing is written.
        TestSupport::CapturedStdout out;
        report.frameDrawn("StateMainMenu");
        for (int i = 62; i <= 100; ++i)
            report.frameDrawn();
        EXPECT_EQ(report.framesDrawn(), 100u);
        EXPECT_EQ(out.text(), "");
    }
    // Ends with the channels unmuted rather than leaving them muted for the tests that follow.
    Kit::Utils::muteChannels(false);
}

TEST(LiveHeap, CountsWhatIsHeldAndNotWhatWasFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    ASSERT_TRUE(LiveHeap::bytes().has_value()) << "a build with AddressSanitizer counts its heap";
    // 8 << 20 = 8388608 bytes; memset writes every byte of the block.
    constexpr std::size_t kBlock = 8u << 20;
    const std::size_t before = *LiveHeap::bytes();
    auto block = std::make_unique<char[]>(kBlock);
    std::memset(block.get(), 1, kBlock);
    const std::size_t holding = *LiveHeap::bytes();
    EXPECT_GE(holding, before + kBlock);
    // Allows up to 1 << 20 bytes of other allocations between the two readings.
    EXPECT_LT(holding, before + kBlock + (1u << 20));
    // A freed block waits in the sanitizer's quarantine; it no longer counts.
    block.reset();
    const std::size_t after = *LiveHeap::bytes();
    EXPECT_LT(after, before + (1u << 20));
#else
    EXPECT_FALSE(LiveHeap::bytes().has_value()) << "only AddressSanitizer's allocator counts its heap";
#endif
}

/*
 * Checks the window's pure helpers and the video-mode list without opening a window. frameTime
 * turns the milliseconds a frame took into game seconds and a sleep to fill out a fixed step, and
 * framesPerSecond rounds a frame count over a span. VideoModeList builds the resolution menu from
 * the monitor's modes, and usable checks a stored resolution against fixed limits and, when given,
 * the largest mode.
 */
#include "MainGLFWWindow.h"
#include "VideoModeList.h"

#include <gtest/gtest.h>

TEST(FrameTime, FramesAreCutToATenthOfASecond)
{
    // Starts nonzero so the first check shows that a variable-step frame clears it.
    unsigned sleep = 99;
    EXPECT_FLOAT_EQ(MainGLFWWindow::frameTime(0, false, sleep), 0.0f);
    EXPECT_EQ(sleep, 0u);
    EXPECT_FLOAT_EQ(MainGLFWWindow::frameTime(37, false, sleep), 0.037f);
    // 250 ms and 100000 ms both come out as 0.1 s, so one stalled frame never counts as a long
    // stretch of game time.
    EXPECT_FLOAT_EQ(MainGLFWWindow::frameTime(250, false, sleep), 0.1f);
    EXPECT_FLOAT_EQ(MainGLFWWindow::frameTime(100000, false, sleep), 0.1f);
}

TEST(FrameTime, FixedStepFramesLastFortyMilliseconds)
{
    unsigned sleep = 0;
    // A 10 ms frame leaves 30 ms of its 40 ms step, reported as 30000 in sleep; frames of 40 ms or
    // more leave nothing to sleep.
    EXPECT_EQ(MainGLFWWindow::frameTime(10, true, sleep), 0.04f);
    EXPECT_NEAR(sleep, 30000u, 1);
    EXPECT_EQ(MainGLFWWindow::frameTime(60, true, sleep), 0.04f);
    EXPECT_EQ(sleep, 0u);
    EXPECT_EQ(MainGLFWWindow::frameTime(40, true, sleep), 0.04f);
    EXPECT_EQ(sleep, 0u);
}

TEST(FrameTime, FramesPerSecondAreRounded)
{
    // 61 frames in 1001 ms is 60.94 per second, rounded to 61; 1 in 3000 ms is 0.33, giving 0; 3
    // in 2000 ms is exactly 1.5, rounded up to 2.
    EXPECT_EQ(MainGLFWWindow::framesPerSecond(61, 1001), 61);
    EXPECT_EQ(MainGLFWWindow::framesPerSecond(1, 3000), 0);
    EXPECT_EQ(MainGLFWWindow::framesPerSecond(3, 2000), 2);
}

TEST(VideoModeList, OneOptionPerModeWithItsLabel)
{
    // Duplicates, even ones that are not adjacent, give a single option where the mode first
    // appears. The label's bit count is the sum of the three channels: 8+8+8 gives 24 and 5+6+5
    // gives 16.
    const std::vector<Resolution> modes = {
        {1920, 1080, 8, 8, 8}, {1920, 1080, 8, 8, 8}, // two refresh rates
        {1280, 800, 8, 8, 8},  {640, 480, 5, 6, 5},   {1920, 1080, 8, 8, 8}};
    const auto options = VideoModeList::options(modes);
    ASSERT_EQ(options->items.size(), 3u);
    EXPECT_EQ(options->items[0].first, "1920x1080 24 Bit\n");
    EXPECT_EQ(options->items[0].second, (Resolution{1920, 1080, 8, 8, 8}));
    EXPECT_EQ(options->items[1].first, "1280x800 24 Bit\n");
    EXPECT_EQ(options->items[2].first, "640x480 16 Bit\n");
}

TEST(VideoModeList, NeverMoreThanTwoHundredModes)
{
    std::vector<Resolution> modes;
    // 300 distinct modes, of which only the first 200 become options.
    for (std::uint32_t i = 1; i <= 300; ++i)
        modes.push_back({i, i, 8, 8, 8});
    EXPECT_EQ(VideoModeList::options(modes)->items.size(), 200u);
    EXPECT_TRUE(VideoModeList::options({})->items.empty());
}

TEST(VideoModeList, UnusableResolutionsFallBack)
{
    const Resolution fallback{640, 480, 8, 8, 8};
    struct Case {
        Resolution stored;
        bool usable;
    };
    // Zero in either dimension fails, as do dimensions above 16384 and a red depth of 99, while
    // 16384x16384 and a blue depth of 2 pass. problem stays empty exactly when the stored
    // resolution is returned.
    const Case cases[] = {
        {{1280, 800, 8, 8, 8}, true},        {{640, 480, 8, 8, 2}, true},
        {{0, 0, 8, 8, 8}, false},            {{100000, 100000, 8, 8, 8}, false},
        {{1280, 0, 8, 8, 8}, false},         {{1280, 800, 99, 8, 8}, false},
        {{16384, 16384, 8, 8, 8}, true},     {{16385, 480, 8, 8, 8}, false},
    };
    // An all-zero resolution as the largest mode means no monitor limit applies.
    const Resolution noModes{};
    for (const Case& c : cases) {
        std::string problem;
        const Resolution used = VideoModeList::usable(c.stored, fallback, noModes, problem);
        EXPECT_EQ(used, c.usable ? c.stored : fallback) << c.stored.width << "x" << c.stored.height;
        EXPECT_EQ(problem.empty(), c.usable) << problem;
    }
    std::string problem;
    VideoModeList::usable({0, 0, 8, 8, 8}, fallback, noModes, problem);
    EXPECT_EQ(problem, "window size 0x0");

    // A window larger than the monitor's largest mode (widths and heights taken
    // apart) is not opened: it would take seconds and gigabytes for nothing.
    const Resolution largest = VideoModeList::largest(
        {{1280, 1024, 8, 8, 8}, {1600, 900, 8, 8, 8}, {800, 600, 8, 8, 8}});
    // Width 1600 comes from the 1600x900 mode and height 1024 from the 1280x1024 mode, and the bit
    // depths are left at zero.
    EXPECT_EQ(largest, (Resolution{1600, 1024, 0, 0, 0}));
    const Case onThisScreen[] = {
        {{1280, 1024, 8, 8, 8}, true},  {{1600, 1024, 8, 8, 8}, true},   {{640, 480, 8, 8, 8}, true},
        {{1601, 600, 8, 8, 8}, false},  {{1280, 1025, 8, 8, 8}, false},  {{16384, 16384, 8, 8, 8}, false},
    };
    for (const Case& c : onThisScreen) {
        std::string why;
        const Resolution used = VideoModeList::usable(c.stored, fallback, largest, why);
        EXPECT_EQ(used, c.usable ? c.stored : fallback) << c.stored.width << "x" << c.stored.height;
        EXPECT_EQ(why.empty(), c.usable) << why;
    }
    VideoModeList::usable({16384, 16384, 8, 8, 8}, fallback, largest, problem);
    EXPECT_EQ(problem, "window size 16384x16384, larger than the largest display mode 1600x1024");
}

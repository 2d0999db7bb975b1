// Whole games without a window: the generated course with the game's own
// scripts, demo runs under the autopilot at a fixed frame time.
#include "HeadlessGame.h"

#include "Kit/Utils/Log.h"
#include "World/Lightning.h"

#include <gtest/gtest.h>

#include <unistd.h>

using GameStateTest::HeadlessGame;

namespace {

// A fixed frame time, so 600 s of play is 36000 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Figures from one headless game. The bolts field is the largest lightning count seen in any
// frame; the other fields are read after the last frame.
struct RunFigures {
    double score = 0.0;
    int runs = 0;
    float flightTime = 0.0f;
    int renders = 0;
    std::size_t bolts = 0;
};

RunFigures play(unsigned int seed, float seconds)
{
    HeadlessGame game(seed);
    RunFigures figures;
    // The frame count is truncated, so 90 s gives 5400 frames.
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        game.frame(kFrame);
        figures.bolts = std::max(figures.bolts, game.scene->mLightnings.size());
    }
    figures.score = game.score();
    figures.runs = game.runs;
    figures.flightTime = game.scene->mPlayer->mFlightTime;
    figures.renders = game.frontend->renders;
    return figures;
}

} // namespace

class GameRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test data directory becomes the working directory; a failed chdir stops the test.
        ASSERT_EQ(::chdir(TORUNA_TEST_DATA_DIR), 0);
        Kit::Utils::debug().mute();
    }
    void TearDown() override { Kit::Utils::debug().unmute(); }
};

TEST_F(GameRun, TenMinutesUnderTheAutopilot)
{
    const RunFigures figures = play(11, 600.0f);
    std::printf("10 minutes: %d demo runs, score %.0f, last run %.1f s flown, %d frames drawn, up to %zu bolts\n",
                figures.runs, figures.score, figures.flightTime, figures.renders, figures.bolts);
    EXPECT_GT(figures.score, 0.0);
    // More than 30000 of the 36000 frames must have been rendered.
    EXPECT_GT(figures.renders, 30000);
}

TEST_F(GameRun, TheSameSeedPlaysTheSameGame)
{
    const RunFigures first = play(5, 90.0f);
    const RunFigures second = play(5, 90.0f);
    // Both games from seed 5 must agree exactly, since each headless game resets the shared play
    // state and srand from its seed.
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.runs, second.runs);
    EXPECT_EQ(first.flightTime, second.flightTime);
    EXPECT_GT(first.score, 0.0);
}


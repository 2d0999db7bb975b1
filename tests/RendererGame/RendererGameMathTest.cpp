// The game renderer's arithmetic: the tracks' level of detail, the distance
// fades of lanes and decals, the blink of a nearly empty bar, the roll change
// fed to the background, the chase camera's place and the lane strip's sample
// counts.
#include "Renderer/LaneDrawer.h"
#include "Renderer/RendererGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RendererGameMath, TrackLevelOfDetailFallsWithTheSquareOfDistance)
{
    struct Case {
        unsigned int resolution;
        float distance;
        float samples;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{202, 0.0f, 202.0f}, Case{202, 300.0f, 202.0f}, Case{202, 900.0f, 52.0f},
                          Case{202, 1500.0f, 2.0f}, Case{202, 5000.0f, 2.0f}, Case{202, nan, 202.0f},
                          Case{2, 800.0f, 2.0f},
                          // Fewer than two samples never wraps to a huge count.
                          Case{1, 0.0f, 2.0f}, Case{0, 0.0f, 2.0f}})
        EXPECT_FLOAT_EQ(RendererGame::trackLod(c.resolution, c.distance), c.samples)
            << c.resolution << " samples at " << c.distance;
}

TEST(RendererGameMath, LanesAndDecalsFadeOutTowardsTheDistance)
{
    struct Case {
        float distance;
        float start;
        float width;
        float fade;
    };
    for (const Case& c : {// decals: full up to 675, gone from 750
                          Case{600.0f, 0.45f, 0.05f, 1.0f}, Case{675.0f, 0.45f, 0.05f, 1.0f},
                          Case{700.0f, 0.45f, 0.05f, 2.0f / 3.0f}, Case{750.0f, 0.45f, 0.05f, 0.0f},
                          // lanes: full up to 1350, gone from 1500, nearly gone skipped
                          Case{1350.0f, 0.9f, 0.1f, 1.0f}, Case{1400.0f, 0.9f, 0.1f, 2.0f / 3.0f},
                          Case{1499.9f, 0.9f, 0.1f, 0.0f}, Case{1500.0f, 0.9f, 0.1f, 0.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.9f, 0.1f, 0.0f}})
        EXPECT_NEAR(RendererGame::distanceFade(c.distance, c.start, c.width), c.fade, 1e-4f) << c.distance;
}

TEST(RendererGameMath, ANearlyEmptyBarBlinksTwiceASecond)
{
    struct Case {
        float bar;
        float clock;
        float fadeout;
    };
    for (const Case& c : {Case{0.04f, 1.3f, 1.0f}, Case{0.04f, 1.6f, 0.04f}, Case{0.04f, 1.8f, 1.0f},
                          Case{0.05f, 1.3f, 0.05f}, Case{1.0f, 1.3f, 1.0f}, Case{0.0f, 0.1f, 0.0f},
                          Case{0.5f, 7.9f, 0.5f}})
        EXPECT_FLOAT_EQ(RendererGame::barFadeout(c.bar, c.clock), c.fadeout) << c.bar << " at " << c.clock;
}

TEST(RendererGameMath, TheRollChangeIsWrappedIntoHalfATurnEitherWay)
{
    struct Case {
        float degrees;
        float wrapped;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-10.0f, -10.0f}, Case{350.0f, -10.0f}, Case{-350.0f, 10.0f},
                          Case{180.0f, -180.0f}, Case{-180.0f, -180.0f}, Case{179.5f, 179.5f},
                          Case{720.0f + 30.0f, 30.0f}, Case{std::numeric_limits<float>::infinity(), 0.0f}})
        EXPECT_NEAR(RendererGame::wrapDegrees(c.degrees), c.wrapped, 1e-3f) << c.degrees;
}

TEST(RendererGameMath, TheChaseCameraSitsAboveAndBehindTheShip)
{
    glm::mat4 ship(1.0f);
    ship[3] = glm::vec4(10.0f, 20.0f, 30.0f, 1.0f);
    const glm::vec3 camera = RendererGame::chaseCameraPosition(ship);
    EXPECT_FLOAT_EQ(camera.x, 10.0f);
    EXPECT_FLOAT_EQ(camera.y, 21.5f);
    EXPECT_FLOAT_EQ(camera.z, 32.0f);
}

TEST(LaneDrawerMath, FarTracksAreRoundedDownToAPowerOfTwo)
{
    struct Case {
        float samples;
        unsigned int resolution;
        float drawn;
    };
    for (const Case& c : {Case{100.0f, 300, 64.0f}, Case{300.0f, 300, 300.0f}, Case{299.0f, 300, 299.0f},
                          Case{1.5f, 10, 1.0f}, Case{0.7f, 10, 2.0f}, Case{0.0f, 10, 2.0f}, Case{3.0f, 10, 2.0f},
                          Case{4.0f, 10, 4.0f}, Case{52.5f, 202, 32.0f}})
        EXPECT_FLOAT_EQ(LaneDrawer::effectiveSamples(c.samples, c.resolution), c.drawn)
            << c.samples << " of " << c.resolution;
}

TEST(LaneDrawerMath, CountsBeyondTheStripAreCutToFit)
{
    bool cut = true;
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(300.0f, 16000, cut), 300.0f);
    EXPECT_FALSE(cut);
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(15999.0f, 16000, cut), 15999.0f);
    EXPECT_FALSE(cut);
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(16000.0f, 16000, cut), 15999.0f);
    EXPECT_TRUE(cut);
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(40000.0f, 16000, cut), 15999.0f);
    EXPECT_TRUE(cut);
}

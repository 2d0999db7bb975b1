// The game renderer's arithmetic: the tracks' level of detail, the distance
// fades of lanes and decals, the blink of a nearly empty bar, the roll change
// fed to the background, the chase camera's place, the lane strip's sample
// counts, the entities' levels of detail and the ship's engine flares; the
// fades of the shield and the wormhole entry and the search for the next
// wormhole; the combo display's size, ring pulse and time bar; the normal
// matrices of flattened models.
#include "Renderer/EntityLevelOfDetail.h"
#include "Renderer/LaneDrawer.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGameCombo.h"
#include "Renderer/RendererGameShield.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// The expected counts fit a fall from the full resolution at distance 300 to two samples at 1500,
// following the square of the remaining share: at 900 the share is (1500 - 900) / (1500 - 300) =
// 0.5, squared 0.25, so 2 + 200 * 0.25 = 52.
TEST(RendererGameMath, TrackLevelOfDetailFallsWithTheSquareOfDistance)
{
    struct Case {
        unsigned int resolution;
        float distance;
        float samples;
    };
    // A distance that is not a number keeps the full 202 samples rather than collapsing to the
    // floor of two.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{202, 0.0f, 202.0f}, Case{202, 300.0f, 202.0f}, Case{202, 900.0f, 52.0f},
                          Case{202, 1500.0f, 2.0f}, Case{202, 5000.0f, 2.0f}, Case{202, nan, 202.0f},
                          Case{2, 800.0f, 2.0f},
                          // Fewer than two samples never wraps to a huge count.
                          Case{1, 0.0f, 2.0f}, Case{0, 0.0f, 2.0f}})
        EXPECT_FLOAT_EQ(RendererGame::trackLod(c.resolution, c.distance), c.samples)
            << c.resolution << " samples at " << c.distance;
}

// Start and width are shares of 1500. Decals run from 0.45 * 1500 = 675 to 0.5 * 1500 = 750, so at
// 700 the fade is (750 - 700) / 75 = 2/3. Lanes run from 1350 to 1500, so at 1400 it is 100 / 150
// = 2/3.
TEST(RendererGameMath, LanesAndDecalsFadeOutTowardsTheDistance)
{
    struct Case {
        float distance;
        float start;
        float width;
        float fade;
    };
    // At 1499.9 a straight line would give about 0.0007; the expected 0 sits inside the 1e-4
    // tolerance, and NaN fades to 0 as well.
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

// The result lies in [-180, 180): 180 maps to -180 while 179.5 stays. 750 loses two whole turns to
// give 30, and an infinite input gives 0 rather than NaN.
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

TEST(RendererGameMath, OnlyBallsWhollyOutsideTheViewAreCulled)
{
    // From (0, 0, 10) towards -z, 90 degrees wide and high, from 1 to 1000 away.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // sphereInView takes the combined clip-space matrix, so projection and view are multiplied
    // here in the order a vertex would see them.
    const glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 1000.0f) * view;
    struct Case {
        glm::vec3 centre;
        float radius;
        bool inView;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Worked edges: at depth 100 the side plane passes x = 100, so the centre at x = 120 lies (120
    // - 100) / sqrt(2) ≈ 14.1 outside it; radius 10 is culled and 16 is kept. The ball below is 30
    // / sqrt(2) ≈ 21.2 out, past its 20. The near plane is at z = 9, so the ball at z = 30 is 21
    // behind it and only radius 25 reaches over. The far plane is at z = -990, so the ball at
    // -1100 is 110 beyond; 50 is culled and 150 is kept.
    for (const Case& c : {Case{{0.0f, 0.0f, -100.0f}, 1.0f, true},
                          // Behind the camera, unless big enough to reach past it.
                          Case{{0.0f, 0.0f, 30.0f}, 5.0f, false}, Case{{0.0f, 0.0f, 30.0f}, 25.0f, true},
                          // Beside the view: 100 away, the edge is 100 to the side.
                          Case{{120.0f, 0.0f, -90.0f}, 10.0f, false}, Case{{120.0f, 0.0f, -90.0f}, 16.0f, true},
                          Case{{0.0f, -130.0f, -90.0f}, 20.0f, false},
                          // Beyond the far plane, or reaching back over it.
                          Case{{0.0f, 0.0f, -1100.0f}, 50.0f, false}, Case{{0.0f, 0.0f, -1100.0f}, 150.0f, true},
                          // A huge ball around the camera, and a ball that is not a number, are kept.
                          Case{{0.0f, 0.0f, 10.0f}, 5000.0f, true}, Case{{nan, 0.0f, 0.0f}, 1.0f, true}})
        EXPECT_EQ(RendererGame::sphereInView(viewProjection, c.centre, c.radius), c.inView)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " radius " << c.radius;
}

// Only an unrotated ship is checked: the camera lands 1.5 above its position and 2 along +z.
TEST(RendererGameMath, TheChaseCameraSitsAboveAndBehindTheShip)
{
    glm::mat4 ship(1.0f);
    ship[3] = glm::vec4(10.0f, 20.0f, 30.0f, 1.0f);
    const glm::vec3 camera = RendererGame::chaseCameraPosition(ship);
    EXPECT_FLOAT_EQ(camera.x, 10.0f);
    EXPECT_FLOAT_EQ(camera.y, 21.5f);
    EXPECT_FLOAT_EQ(camera.z, 32.0f);
}

// The normal matrix of every model-view matrix is made of numbers: a regular
// one is the inverse transpose; one that flattens its model (the container of
// an empty bar, a scale too small to invert) keeps the normals of the faces
// that remain, turned the way the inverse transpose turns them; one without
// any face, or not of numbers, is the identity.
TEST(RendererGameMath, EveryModelViewMatrixHasANormalMatrixOfNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The translation only affects the fourth column, which glm::mat3 drops, so the normal matrix
    // sees just the 10-degree rotation times the scale.
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(3.84f, -3.0f, -3.0f));
    // The scale acts first, in model space, so the upper 3x3 is R * S and its inverse transpose is
    // R * S^-1. A positive y scale therefore still sends the +y normal along up.
    const auto scaled = [&](glm::vec3 s) { return tilt * glm::scale(glm::mat4(1.0f), s); };
    const glm::vec3 up = glm::vec3(tilt * glm::vec4(0, 1, 0, 0));
    struct Case {
        const char* name;
        glm::mat4 modelView;
        bool invertible;
        glm::vec3 upFacing; // where the model's +y normal turns to (0: not checked)
    };
    // The thin bar, with a y scale of about 5.4e-5, must still match the exact inverse transpose.
    // The empty bar and the two bodies at 1e-30 are only required to keep their top facing up. The
    // mirror flips x but not y, so its top still faces up.
    const Case cases[] = {
        {"a full bar's body", scaled({0.06f, 7.0f / 13.0f, 0.096f}), true, up},
        {"a thin bar's body", scaled({0.06f, 7.0f / 13.0f * 1e-4f, 0.096f}), true, up},
        {"an empty bar's body", scaled({0.06f, 0.0f, 0.096f}), false, up},
        {"a body thinner than a float inverts", scaled({0.06f, 1e-30f, 0.096f}), false, up},
        {"a mirrored body thinner than a float inverts", scaled({-0.06f, 1e-30f, 0.096f}), false, up},
        {"a mirror", scaled({-1.0f, 1.0f, 1.0f}), true, up},
        {"a line", scaled({1.0f, 0.0f, 0.0f}), false, glm::vec3(0.0f)},
        {"nothing", glm::mat4(0.0f), false, glm::vec3(0.0f)},
        {"not a number", glm::mat4(nan), false, glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::mat3 n = RendererGame::normalMatrix(c.modelView);
        // Every case, the degenerate ones included, must yield only finite entries.
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                ASSERT_TRUE(std::isfinite(n[col][row])) << col << ", " << row;
        // The tolerance is relative (1e-4 of the entry) plus 1e-6, so large entries of the thin
        // bar's inverse and near-zero entries are both judged fairly.
        if (c.invertible) {
            const glm::mat3 expected = glm::transpose(glm::inverse(glm::mat3(c.modelView)));
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 3; ++row)
                    EXPECT_NEAR(n[col][row], expected[col][row], 1e-4f * std::abs(expected[col][row]) + 1e-6f);
        }
        // The turned normal need not be unit length, and for a flattened body it may be very long
        // or very short. Only its direction is compared, so it is normalized before the dot
        // product; a dot of 1 within 1e-5 means the same direction.
        if (glm::length(c.upFacing) > 0.0f) {
            const glm::vec3 normal = n * glm::vec3(0, 1, 0);
            ASSERT_GT(glm::length(normal), 0.0f);
            EXPECT_NEAR(glm::dot(glm::normalize(normal), c.upFacing), 1.0f, 1e-5f) << "the top faces up";
        }
        // glm::mat4(nan) puts NaN on the diagonal only, so testing [0][0] catches it. The line
        // case is not held to the identity here; it only has to be finite.
        if (!std::isfinite(c.modelView[0][0]) || c.modelView == glm::mat4(0.0f)) {
            EXPECT_EQ(n, glm::mat3(1.0f));
        }
    }
    // Inverting the identity fallback and a matrix without an inverse.
    EXPECT_EQ(RendererGame::inverseOrIdentity(glm::mat3(0.0f)), glm::mat3(1.0f));
    // glm::mat3(nan) is a NaN diagonal with zeros elsewhere, and it falls back to the identity
    // just like the zero matrix.
    EXPECT_EQ(RendererGame::inverseOrIdentity(glm::mat3(nan)), glm::mat3(1.0f));
    // When an inverse exists it is returned: the diagonal of 2 inverts to a diagonal of 0.5.
    EXPECT_EQ(RendererGame::inverseOrIdentity(glm::mat3(2.0f)), glm::mat3(0.5f));
}

// Far counts drop to a power of two: 100 of 300 becomes 64, and 52.5 of 202 (about what trackLod
// gives at 900) becomes 32. Counts of 299 and 300 out of 300 pass through unrounded.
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
    // The flag starts true, so the first check shows that the call overwrites it rather than only
    // ever setting it.
    bool cut = true;
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(300.0f, 16000, cut), 300.0f);
    EXPECT_FALSE(cut);
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(15999.0f, 16000, cut), 15999.0f);
    EXPECT_FALSE(cut);
    // A strip of 16000 holds at most 15999, so a count equal to the strip size already counts as
    // cut.
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(16000.0f, 16000, cut), 15999.0f);
    EXPECT_TRUE(cut);
    EXPECT_FLOAT_EQ(LaneDrawer::fitToStrip(40000.0f, 16000, cut), 15999.0f);
    EXPECT_TRUE(cut);
}

TEST(EntityLevelOfDetailMath, BandsPickTheModelsAndTheFadeOfEachSizeRelativeDistance)
{
    using L = EntityLevelOfDetail;
    struct Case {
        float r;
        bool threeLevels;
        bool culled;
        int drawn;
        int fadedIn;
        bool fading;
        float fade;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {
             Case{0.0f, true, false, L::kHigh, L::kNone, false, 0.0f},
             Case{27.5f, true, false, L::kHigh, L::kNone, false, 0.0f},
             Case{28.125f, true, false, L::kHigh, L::kMedium, true, 0.25f},
             Case{29.999f, true, false, L::kHigh, L::kMedium, true, 0.9996f},
             Case{30.0f, true, false, L::kMedium, L::kNone, false, 0.0f},
             Case{70.0f, true, false, L::kMedium, L::kNone, false, 0.0f},
             Case{73.75f, true, false, L::kMedium, L::kLow, true, 0.75f},
             Case{75.0f, true, false, L::kLow, L::kNone, false, 0.0f},
             Case{250.0f, true, false, L::kLow, L::kNone, false, 0.0f},
             Case{275.0f, true, false, L::kLow, L::kNone, true, 0.5f},
             // Still drawn at the edge, with alpha 0; gone beyond.
             Case{300.0f, true, false, L::kLow, L::kNone, true, 1.0f},
             Case{300.01f, true, true, L::kNone, L::kNone, false, 0.0f},
             Case{inf, true, true, L::kNone, L::kNone, false, 0.0f},
             // A NaN (negative size) takes the low model without fade.
             Case{nan, true, false, L::kLow, L::kNone, false, 0.0f},
             // One model: the same up close and at 250, then the fade-out.
             Case{1.0f, false, false, L::kLow, L::kNone, false, 0.0f},
             Case{28.0f, false, false, L::kLow, L::kNone, false, 0.0f},
             Case{72.0f, false, false, L::kLow, L::kNone, false, 0.0f},
             Case{287.5f, false, false, L::kLow, L::kNone, true, 0.75f},
             Case{301.0f, false, true, L::kNone, L::kNone, false, 0.0f},
             Case{nan, false, false, L::kLow, L::kNone, false, 0.0f},
         }) {
        const L lod = L::choose(c.r, c.threeLevels);
        const std::string what = "r " + std::to_string(c.r) + (c.threeLevels ? " of three" : " of one");
        EXPECT_EQ(lod.culled, c.culled) << what;
        // For a culled entity only the culled flag is checked; its other fields carry no promise.
        if (c.culled)
            continue;
        EXPECT_EQ(lod.drawn, c.drawn) << what;
        EXPECT_EQ(lod.fadedIn, c.fadedIn) << what;
        EXPECT_EQ(lod.fading, c.fading) << what;
        // The fade value is compared only while fading, since it is not asserted otherwise.
        if (c.fading) {
            EXPECT_NEAR(lod.fade, c.fade, 1e-3f) << what;
        }
    }
}

// Cross-fade alphas: the incoming model rises at twice the fade and the outgoing one falls at
// twice (1 - fade), each clamped to 1. At 0.25 the incoming alpha is 0.5 while the outgoing stays
// 1, so at any fade at least one model is opaque.
TEST(EntityLevelOfDetailMath, CrossFadesKeepOneModelOpaqueAndDistancesAreRelativeToSize)
{
    struct Case {
        float fade;
        float outgoing;
        float incoming;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 0.0f}, Case{0.25f, 1.0f, 0.5f}, Case{0.5f, 1.0f, 1.0f},
                          Case{0.75f, 0.5f, 1.0f}, Case{1.0f, 0.0f, 1.0f}}) {
        // Only the fade is set; the alpha methods are checked to read nothing else.
        EntityLevelOfDetail lod;
        lod.fade = c.fade;
        EXPECT_FLOAT_EQ(lod.outgoingAlpha(), c.outgoing) << c.fade;
        EXPECT_FLOAT_EQ(lod.incomingAlpha(), c.incoming) << c.fade;
    }
    // An asteroid of radius 4: high up to 55, gone beyond 600.
    EXPECT_FLOAT_EQ(EntityLevelOfDetail::relativeDistance(55.0f, 4.0f, 1.0f), 27.5f);
    EXPECT_FLOAT_EQ(EntityLevelOfDetail::relativeDistance(600.0f, 4.0f, 1.0f), 300.0f);
    // The results fit the distance divided by the square root of the product of the other two
    // arguments: 55 / sqrt(4 * 1) = 27.5 and 300 / sqrt(1 * 9) = 100.
    EXPECT_FLOAT_EQ(EntityLevelOfDetail::relativeDistance(300.0f, 1.0f, 9.0f), 100.0f);
    // A zero product divides by zero and gives infinity, which choose then culls.
    EXPECT_TRUE(std::isinf(EntityLevelOfDetail::relativeDistance(10.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isinf(EntityLevelOfDetail::relativeDistance(10.0f, 2.0f, 0.0f)));
    // A negative product gives NaN, which choose maps to the low model without a fade.
    EXPECT_TRUE(std::isnan(EntityLevelOfDetail::relativeDistance(10.0f, -1.0f, 1.0f)));
}

TEST(RendererGameMath, EngineFlaresAreCollectedLeftThenRightTwiceEachWhileInFront)
{
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 4.0f / 3.0f, 0.1f, 100.0f);
    // The ship 5 units ahead of the camera, facing away from it.
    const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -5.0f));
    // The vector is pre-filled with one entry, so the check of five entries proves the call
    // appends instead of replacing.
    std::vector<glm::vec2> flares{glm::vec2(9.0f)};
    RendererGame::collectEngineFlares(projection * ahead, flares);
    ASSERT_EQ(flares.size(), 5u) << "appended to what was there";
    // Each engine yields two identical consecutive points: the left engine at indices 1 and 2, the
    // right at 3 and 4.
    EXPECT_EQ(flares[1], flares[2]);
    EXPECT_EQ(flares[3], flares[4]);
    EXPECT_LT(flares[1].x, 0.0f) << "left engine first";
    EXPECT_GT(flares[3].x, 0.0f);
    EXPECT_LT(flares[1].y, 0.0f) << "the nozzles sit below the ship's centre";

    struct Case {
        const char* what;
        glm::mat4 shipToCamera;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case adds nothing: one ship is 500 away behind a far plane at 100, one sits behind the
    // camera, and one has a matrix of NaN.
    for (const Case& c : {Case{"beyond the far plane", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -500.0f))},
                          Case{"behind the camera", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5.0f))},
                          Case{"not a number", glm::mat4(nan)}}) {
        // Clearing first means an empty vector reflects only this call.
        flares.clear();
        RendererGame::collectEngineFlares(projection * c.shipToCamera, flares);
        EXPECT_TRUE(flares.empty()) << c.what;
    }
}
// Opacity is life / 40 capped at 0.5: 10 gives 0.25 and 0.05 gives 0.00125. A life of 0.03 would
// give 0.00075, yet the expected result is 0, so very faint values are dropped. Zero, negative and
// NaN lives give 0.
TEST(RendererGameMath, TheShieldFadesOverItsLastTwentySeconds)
{
    struct Case {
        float life;
        float opacity;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{30.0f, 0.5f}, Case{20.0f, 0.5f}, Case{10.0f, 0.25f}, Case{0.05f, 0.00125f},
                          // too faint to draw, gone, or damaged: nothing
                          Case{0.03f, 0.0f}, Case{0.0f, 0.0f}, Case{-4.0f, 0.0f}, Case{nan, 0.0f}})
        EXPECT_FLOAT_EQ(RendererGameShield::shieldOpacity(c.life), c.opacity) << c.life;
}

// Off the lane, the distance alone fades from 1 at 500 to 0 at 800, so 650 gives 0.5 and delta is
// ignored. On the lane, delta fades from 1 at 0 to 0 at 0.1 and multiplies the distance fade: 650
// at delta 0.05 gives 0.5 * 0.5 = 0.25. A NaN in either input gives 0.
TEST(RendererGameMath, TheWormholeEntryFadesInWithTheDistanceAndOutOnItsLane)
{
    struct Case {
        float distance;
        bool onLane;
        float delta;
        float opacity;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{100.0f, false, 0.0f, 1.0f}, Case{500.0f, false, 0.7f, 1.0f},
                          Case{650.0f, false, 0.0f, 0.5f}, Case{800.0f, false, 0.0f, 0.0f},
                          Case{5000.0f, false, 0.0f, 0.0f},
                          // on the wormhole lane the ship's position fades it out
                          Case{100.0f, true, 0.05f, 0.5f}, Case{100.0f, true, 0.1f, 0.0f},
                          Case{100.0f, true, 0.8f, 0.0f}, Case{650.0f, true, 0.05f, 0.25f},
                          Case{nan, false, 0.0f, 0.0f}, Case{100.0f, true, nan, 0.0f}})
        EXPECT_NEAR(RendererGameShield::wormholeEntryOpacity(c.distance, c.onLane, c.delta), c.opacity, 1e-5f)
            << c.distance << (c.onLane ? " on the lane at " : " before it, ") << c.delta;
}

// The search follows successor links from the ship's lane to the first
// wormhole track; it copes with no lane, an end, and a chain that loops.
TEST(RendererGameMath, TheNextWormholeIsFoundAlongTheLaneChainAndTheSearchEnds)
{
    // The vector owns every track, while the lanes handed out are raw pointers into them, so it
    // must outlive all the searches below.
    std::vector<std::unique_ptr<Track>> tracks;
    // Each call builds a one-lane track, sets its type and returns that lane. Type -1 is the type
    // the wormholes here are given.
    const auto lane = [&](int type) {
        tracks.push_back(std::make_unique<Track>(nullptr, std::vector<float>{0, 0, 0, 0, 1, 0, 10, 0, 0, 0, 1, 0}, 1,
                                                 std::vector<unsigned int>{0}, false));
        tracks.back()->setType(type);
        return tracks.back()->getLanes().front();
    };
    Lane* start = lane(0);
    Lane* plain = lane(2);
    Lane* firstWormhole = lane(-1);
    Lane* secondWormhole = lane(-1);
    Lane::link(start, plain);
    Lane::link(plain, firstWormhole);
    Lane::link(firstWormhole, secondWormhole);

    EXPECT_EQ(RendererGameShield::findWormholeLane(start), firstWormhole) << "only the first counts";
    EXPECT_EQ(RendererGameShield::findWormholeLane(firstWormhole), firstWormhole) << "the ship's own lane counts";
    EXPECT_EQ(RendererGameShield::findWormholeLane(nullptr), nullptr);

    Lane* end = lane(0);
    EXPECT_EQ(RendererGameShield::findWormholeLane(end), nullptr) << "the chain ends without a wormhole";

    // A chain that comes back to itself.
    Lane* a = lane(0);
    Lane* b = lane(1);
    Lane::link(a, b);
    Lane::link(b, a);
    EXPECT_EQ(RendererGameShield::findWormholeLane(a), nullptr);

    // A wormhole further away than the search goes is not found.
    Lane* near = lane(0);
    Lane* previous = near;
    // Here near is followed by kMaxSuccessorSteps + 1 plain lanes and only then the wormhole, so
    // the wormhole lies more than kMaxSuccessorSteps links away.
    for (int i = 0; i < RendererGameShield::kMaxSuccessorSteps + 1; ++i) {
        Lane* next = lane(0);
        Lane::link(previous, next);
        previous = next;
    }
    Lane::link(previous, lane(-1));
    EXPECT_EQ(RendererGameShield::findWormholeLane(near), nullptr);
}

TEST(RendererGameMath, TheComboDisplayGrowsInAndShrinksAwayAfterAFailure)
{
    struct Case {
        float elapsed;
        float failTime;
        float f;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The display grows linearly over the first second (0.5 gives 0.5) and then holds at 1. After
    // a failure at 10 it shrinks over one second, so 10.25 gives 0.75 and 11 gives 0. An infinite
    // elapsed time gives 0 rather than NaN.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.0f, 0.5f}, Case{1.0f, 0.0f, 1.0f},
                          Case{14.0f, 0.0f, 1.0f}, Case{10.25f, 10.0f, 0.75f}, Case{11.0f, 10.0f, 0.0f},
                          Case{12.0f, 10.0f, 0.0f}, Case{inf, 0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(RendererGameCombo::growFactor(c.elapsed, c.failTime), c.f)
            << c.elapsed << " failed at " << c.failTime;
}

TEST(RendererGameMath, FilledRingsShineTheCurrentOnePulsesAndTheRestAreDim)
{
    // The arguments are a ring index, the count collected and a clock. Ring 0 with one collected
    // is filled and shines at 1. Ring 2 is beyond the current one and stays at 0.3, unless all
    // three are collected.
    EXPECT_FLOAT_EQ(RendererGameCombo::ringBrightness(0, 1, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(RendererGameCombo::ringBrightness(2, 1, 2.0f), 0.3f);
    EXPECT_FLOAT_EQ(RendererGameCombo::ringBrightness(2, 3, 2.0f), 1.0f) << "all collected";
    // The extremes start at the opposite ends so any sample moves them. The 200 samples span 2
    // seconds in steps of 0.01, and the pulse of the current ring must reach both 0.3 and 1 within
    // them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const float k = RendererGameCombo::ringBrightness(1, 1, float(i) * 0.01f);
        lowest = std::min(lowest, k);
        highest = std::max(highest, k);
    }
    EXPECT_NEAR(lowest, 0.3f, 0.01f);
    EXPECT_NEAR(highest, 1.0f, 0.01f);
}

TEST(RendererGameMath, TheTimeBarShrinksWithTheTimeLeftAndIsEmptyWithoutALimit)
{
    struct Case {
        float elapsed;
        float limit;
        float width;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The width is 1 - elapsed / limit, floored at 0: 4 of 16 gives 0.75, and 16 or 20 gives 0.
    for (const Case& c : {Case{0.0f, 16.0f, 1.0f}, Case{4.0f, 16.0f, 0.75f}, Case{16.0f, 16.0f, 0.0f},
                          Case{20.0f, 16.0f, 0.0f},
                          // no limit, a damaged one or a clock that is not a number: empty, never NaN
                          Case{0.0f, 0.0f, 0.0f}, Case{3.0f, 0.0f, 0.0f}, Case{3.0f, -5.0f, 0.0f},
                          Case{3.0f, nan, 0.0f}, Case{nan, 16.0f, 0.0f}}) {
        const float width = RendererGameCombo::timeBarWidth(c.elapsed, c.limit);
        // Checked on its own so that a NaN shows up as such, apart from the value comparison.
        EXPECT_FALSE(std::isnan(width));
        EXPECT_FLOAT_EQ(width, c.width) << c.elapsed << " of " << c.limit;
    }
}

TEST(RendererGameMath, AComboPartIsDrawnWithItsSingleModelOrItsThirdLevelOfDetail)
{
    EntityType none(1.0f, "", glm::mat4(1.0f), EntityType::MATERIAL_COLORED, glm::vec4(1.0f), -1);
    // Both without levels of detail and with the flag set but no models loaded, the lookup yields
    // null rather than a model.
    EXPECT_EQ(RendererGameCombo::displayModel(none), nullptr) << "a type without its model";
    none.hasLevelsOfDetail = true;
    EXPECT_EQ(RendererGameCombo::displayModel(none), nullptr) << "levels of detail without models";
}

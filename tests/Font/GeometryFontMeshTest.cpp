// The geometry font's meshes: walls and covers per glyph, the vertex ranges,
// and the normalisation to the unit square.
#include "FontTestSupport.h"

#include "Font/GeometryFontMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace FontTest;

namespace {

std::shared_ptr<FontData> comic(const std::string& charSet)
{
    useGameData();
    auto loader = FontDataControlFileFT2::creator("comic.ttf");
    loader->mCharSet = charSet;
    return loader->create();
}

std::size_t entries(const GlyphGeometry& g)
{
    std::size_t m = 0;
    for (const auto& list : g.mOutlines)
        m += list.size();
    return m;
}

TEST(GeometryFontMesh, WallsAndCoversOfEveryGlyph)
{
    const std::string set = "Ai8.";
    const auto data = comic(set);
    ASSERT_TRUE(data);
    struct Case
    {
        std::vector<glm::vec2> profile;
        bool cover;
    };
    const Case cases[] = {{{{0, 0}, {0, 0.1f}}, true}, {{{0, 0}, {0, 0.1f}}, false}, {{}, true}, {{}, false}};
    for (const Case& c : cases) {
        const GeometryFontMesh mesh(*data, set, c.profile, c.cover);
        ASSERT_EQ(mesh.getRanges().size(), set.size());
        int next = 0;
        for (const auto& r : mesh.getRanges()) {
            const GlyphGeometry& g = data->getGlyph(r.byte).mGeometry;
            const std::size_t walls = c.profile.empty() ? 0 : 2 * entries(g);
            const std::size_t covers = c.cover ? (c.profile.empty() ? 1 : 2) * g.mTriangles.size() : 0;
            EXPECT_EQ(r.glyph.mCount, int(3 * (walls + covers))) << r.byte;
            EXPECT_EQ(r.glyph.mFirst, next);
            next += r.glyph.mCount;
        }
        EXPECT_EQ(std::size_t(next), mesh.getVertices().size());
        for (const GeoFontVertex& v : mesh.getVertices()) {
            EXPECT_TRUE(v.position.z == 0.0f || (v.position.z == 0.1f && !c.profile.empty()));
            EXPECT_EQ(v.position.w, 1.0f);
            EXPECT_EQ(v.normal.w, 0.0f);
        }
    }
}

TEST(GeometryFontMesh, EachGlyphSpansTheUnitWidthAndTheFontTheUnitHeight)
{
    const std::string set = "Ag.";
    const auto data = comic(set);
    ASSERT_TRUE(data);
    const GeometryFontMesh mesh(*data, set, {{0, 0}, {0, 0.1f}}, true);
    float lowest = 1.0f, highest = 0.0f;
    for (const auto& r : mesh.getRanges()) {
        float left = 1.0f, right = 0.0f;
        for (int k = r.glyph.mFirst; k < r.glyph.mFirst + r.glyph.mCount; ++k) {
            const glm::vec4 p = mesh.getVertices()[std::size_t(k)].position;
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
        EXPECT_EQ(left, 0.0f) << r.byte;
        EXPECT_EQ(right, 1.0f) << r.byte;
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
    // The full stop sits at the bottom of the font's height (y grows downwards).
    float dotTop = 1.0f;
    const auto& dot = mesh.getRanges()[2].glyph;
    for (int k = dot.mFirst; k < dot.mFirst + dot.mCount; ++k)
        dotTop = std::min(dotTop, mesh.getVertices()[std::size_t(k)].position.y);
    EXPECT_GT(dotTop, 0.5f);
}

TEST(GeometryFontMesh, TrianglesTurnCounterClockwiseOutwardsOnAStraightBaseline)
{
    // The font shader maps a mesh point (x, y, z) on a straight baseline to
    // (x, -y, z) up to scale: y runs down from the font's top, the depth comes
    // towards the reader. Seen from outside, every face must then turn
    // counter-clockwise, so back-face culling keeps the outer surface.
    const std::string set = "AO8ij";
    const auto data = comic(set);
    ASSERT_TRUE(data);
    const GeometryFontMesh mesh(*data, set, {{0, 0}, {0, 0.1f}}, true);
    const auto& v = mesh.getVertices();
    int walls = 0, far = 0, near = 0;
    for (std::size_t k = 0; k + 2 < v.size(); k += 3) {
        auto world = [&](std::size_t i) {
            return glm::dvec3(v[i].position.x, -v[i].position.y, v[i].position.z);
        };
        const glm::dvec3 n = glm::cross(world(k + 1) - world(k), world(k + 2) - world(k));
        if (glm::length(n) < 1e-9)
            continue;
        if (v[k].normal.z == 0.0f) {
            // A wall: the winding agrees with the outline's outward normal.
            const glm::dvec3 outward(v[k].normal.x, -v[k].normal.y, 0.0);
            EXPECT_GT(glm::dot(n, outward), 0.0) << "wall triangle " << k / 3;
            ++walls;
        } else if (v[k].position.z == 0.0f) {
            EXPECT_LT(n.z, 0.0) << "far cover triangle " << k / 3;
            ++far;
        } else {
            EXPECT_GT(n.z, 0.0) << "near cover triangle " << k / 3;
            ++near;
        }
    }
    EXPECT_GT(walls, 100);
    EXPECT_GT(far, 20);
    EXPECT_EQ(far, near);
}

TEST(GeometryFontMesh, ZeroExtentsAndRepeatedBytes)
{
    // A flat horizontal sliver (no height) and a vertical one (no width).
    FontData data;
    GlyphData flat;
    flat.mGeometry.mVertices = {{0, 0}, {1, 0}, {2, 0}};
    flat.mGeometry.mOutlines = {{0, 1, 2}};
    flat.mGeometry.mTriangles = {{2, 1, 0}};
    data.setGlyph('-', flat);
    GlyphData upright = flat;
    upright.mGeometry.mVertices = {{0, 0}, {0, 1}, {0, 2}};
    data.setGlyph('|', upright);
    const GeometryFontMesh horizontal(data, "--", {}, true);
    ASSERT_EQ(horizontal.getVertices().size(), 6u);
    EXPECT_EQ(horizontal.getRanges()[1].glyph.mFirst, 3) << "the second build of the byte";
    for (const GeoFontVertex& v : horizontal.getVertices()) {
        EXPECT_FALSE(std::isnan(v.position.y));
        EXPECT_EQ(v.position.y, 0.0f);
    }
    const GeometryFontMesh vertical(data, "|", {{0, 0}, {0, 1}}, false);
    ASSERT_FALSE(vertical.getVertices().empty());
    for (const GeoFontVertex& v : vertical.getVertices()) {
        EXPECT_FALSE(std::isnan(v.position.x));
        EXPECT_FALSE(std::isnan(v.normal.x));
    }
    const GeometryFontMesh nothing(data, "", {}, true);
    EXPECT_TRUE(nothing.getVertices().empty());
}

} // namespace

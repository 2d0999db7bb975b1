// Outline flattening, orientation, hole bridging and ear clipping, covers and
// side walls: hand-made outlines with known answers and real glyphs whose
// triangles must cover exactly the outline's area.
#include "FontTestSupport.h"

#include "Font/ConicSegment.h"
#include "Font/CubicSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace FontTest;
using FontGeometrizer::triangle_t;

namespace {

struct Triangulated
{
    std::vector<glm::vec2> vertices;
    std::vector<FontGeometrizer::IndexList> outlines;
    std::vector<triangle_t> triangles;

    double outlineArea() const
    {
        double a = 0.0;
        for (const auto& list : outlines)
            a -= signedArea(vertices, list); // outer contours clockwise, holes counter-clockwise
        return a;
    }
    double trianglesArea() const
    {
        double a = 0.0;
        for (const auto& t : triangles)
            a += triangleArea(vertices, t);
        return a;
    }
};

Triangulated triangulate(FT_Outline outline, float tolerance = 1.0f)
{
    Triangulated r;
    r.triangles.push_back({7, 7, 7}); // the operation appends: what was there stays
    FontGeometrizer::triangulate(outline, r.vertices, r.outlines, r.triangles, tolerance);
    EXPECT_EQ(r.triangles.front(), (triangle_t{7, 7, 7}));
    r.triangles.erase(r.triangles.begin());
    return r;
}

// A glyph of the game's sans font, as the loader reads it (font units).
class RealGlyph
{
public:
    explicit RealGlyph(const char* font)
    {
        FT_Init_FreeType(&mLibrary);
        const std::string path = std::string(TORUNA_TEST_DATA_DIR) + "/Font/" + font;
        EXPECT_EQ(FT_New_Face(mLibrary, path.c_str(), 0, &mFace), 0) << path;
    }
    ~RealGlyph()
    {
        if (mFace)
            FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }
    FT_Outline outline(unsigned long code)
    {
        EXPECT_EQ(FT_Load_Char(mFace, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP), 0);
        return mFace->glyph->outline;
    }

private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

TEST(FontGeometrizer, SquareWithSquareHoleBecomesARing)
{
    // Outer clockwise, the hole given clockwise too: it must come out reversed.
    Outline o;
    o.contour({{0, 0, 1}, {0, 100, 1}, {100, 100, 1}, {100, 0, 1}});
    o.contour({{30, 30, 1}, {30, 70, 1}, {70, 70, 1}, {70, 30, 1}});
    const Triangulated r = triangulate(o.get());
    ASSERT_EQ(r.outlines.size(), 2u);
    EXPECT_LT(signedArea(r.vertices, r.outlines[0]), 0.0);
    EXPECT_GT(signedArea(r.vertices, r.outlines[1]), 0.0);
    EXPECT_NEAR(r.outlineArea(), 10000.0 - 1600.0, 1e-6);
    EXPECT_NEAR(r.trianglesArea(), 8400.0, 1e-6);
    for (const auto& t : r.triangles) {
        EXPECT_GE(triangleArea(r.vertices, t), 0.0) << "triangles run counter-clockwise";
        // No triangle lies inside the hole.
        const glm::vec2 centre = (r.vertices[t.a] + r.vertices[t.b] + r.vertices[t.c]) / 3.0f;
        EXPECT_FALSE(centre.x > 30 && centre.x < 70 && centre.y > 30 && centre.y < 70);
    }
}

TEST(FontGeometrizer, RealGlyphsAreCoveredExactly)
{
    // Rings, several holes, separate parts, islands in holes, curves of both kinds.
    RealGlyph sans("Optimus.ttf");
    RealGlyph serif("comic.ttf");
    const std::u32string characters = U"Oi8B%@&0Q\u00c4\u00f6g#$\u00a7";
    for (RealGlyph* font : {&sans, &serif}) {
        for (char32_t c : characters) {
            const Triangulated r = triangulate(font->outline(c));
            ASSERT_FALSE(r.triangles.empty()) << std::hex << unsigned(c);
            EXPECT_NEAR(r.trianglesArea(), r.outlineArea(), r.outlineArea() * 1e-5) << "U+" << std::hex << unsigned(c);
            for (const auto& t : r.triangles)
                EXPECT_GE(triangleArea(r.vertices, t), -1e-3) << "U+" << std::hex << unsigned(c);
        }
    }
}

TEST(FontGeometrizer, SeparatePartsFormTheirOwnComponentsWidestFirst)
{
    RealGlyph sans("comic.ttf");
    const Triangulated i = triangulate(sans.outline('i'));
    ASSERT_EQ(i.outlines.size(), 2u);
    for (const auto& list : i.outlines)
        EXPECT_LT(signedArea(i.vertices, list), 0.0) << "both parts are outer contours";
    // Two components of four corners each: two triangles each.
    Outline o;
    o.contour({{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}});
    o.contour({{20, 0, 1}, {20, 10, 1}, {50, 10, 1}, {50, 0, 1}}); // wider: triangulated first
    const Triangulated r = triangulate(o.get());
    ASSERT_EQ(r.triangles.size(), 4u);
    for (int k = 0; k < 2; ++k)
        EXPECT_GE(r.vertices[r.triangles[k].a].x, 20.0f);
    for (int k = 2; k < 4; ++k)
        EXPECT_LE(r.vertices[r.triangles[k].a].x, 10.0f);
    EXPECT_NEAR(r.trianglesArea(), 400.0, 1e-9);
}

TEST(FontGeometrizer, DegenerateContoursEndWithoutArea)
{
    struct Case
    {
        const char* name;
        std::vector<Outline::Point> points;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"three points on a line", {{0, 0, 1}, {5, 0, 1}, {10, 0, 1}}, 1},
        {"one point", {{3, 4, 1}}, 0},
        {"two points", {{0, 0, 1}, {10, 0, 1}}, 0},
        {"repeated points", {{0, 0, 1}, {0, 0, 1}, {10, 0, 1}, {10, 0, 1}, {0, 0, 1}}, 0},
    };
    for (const Case& c : cases) {
        Outline o;
        o.contour(c.points);
        const Triangulated r = triangulate(o.get());
        EXPECT_LE(r.triangles.size(), std::max<std::size_t>(c.triangles, 3)) << c.name;
        if (c.triangles == 1) {
            EXPECT_EQ(r.triangles.size(), 1u) << c.name;
        }
        EXPECT_NEAR(r.trianglesArea(), 0.0, 1e-9) << c.name;
    }
}

TEST(FontGeometrizer, EarClippingNeverStallsOnAPolygonWithoutEars)
{
    // A bow tie crosses itself; every corner is blocked or reflex at some point.
    std::vector<glm::vec2> v = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, 5}, {5, 5}};
    std::vector<triangle_t> triangles;
    FontGeometrizer::triangulateOutline({0, 1, 2, 3, 4, 5}, v, triangles);
    EXPECT_LE(triangles.size(), 4u);
}

TEST(FontGeometrizer, ImpliedOnCurvePointsBetweenConicControls)
{
    // Two conic controls between on-curve points: the piece joint is their midpoint.
    Outline o;
    o.contour({{0, 0, 1}, {0, 100, 0}, {100, 100, 0}, {100, 0, 1}});
    std::vector<glm::vec2> v;
    FontGeometrizer::IndexList list;
    FontGeometrizer::interpolate(o.get(), 0, v, list, 0.5f);
    EXPECT_EQ(list.size(), v.size());
    bool joint = false;
    for (const glm::vec2& p : v)
        joint = joint || (p == glm::vec2(50, 100));
    EXPECT_TRUE(joint);
    EXPECT_EQ(v.back(), glm::vec2(0, 0)) << "the contour closes on its start point";

    // A control point on the chord flattens to the end point only.
    Outline flat;
    flat.contour({{0, 0, 1}, {5, 0, 0}, {10, 0, 1}, {10, 10, 1}});
    v.clear();
    FontGeometrizer::interpolate(flat.get(), 0, v, list, 1.0f);
    EXPECT_EQ(v, (std::vector<glm::vec2>{{10, 0}, {10, 10}, {0, 0}}));
}

TEST(FontGeometrizer, ContourOfControlPointsOnlyStartsAtTheImpliedPoint)
{
    // A circle-like contour of four conic controls and no on-curve point.
    Outline o;
    o.contour({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}});
    const Triangulated r = triangulate(o.get(), 0.01f);
    ASSERT_EQ(r.outlines.size(), 1u);
    EXPECT_GT(r.vertices.size(), 8u);
    bool start = false;
    for (const glm::vec2& p : r.vertices)
        start = start || p == glm::vec2(0, 50);
    EXPECT_TRUE(start) << "the midpoint of the first two controls is on the contour";
    // Each corner loses a third of its 50 x 50 half square to the arc: 10000 * 5 / 6 remain.
    EXPECT_NEAR(r.trianglesArea(), 10000.0 * 5.0 / 6.0, 30.0); // chords lie inside the arcs
    EXPECT_NEAR(r.trianglesArea(), r.outlineArea(), 1e-6);
}

TEST(FontGeometrizer, FlatteningHasADepthLimitForEveryTolerance)
{
    const ConicSegment conic({0, 0}, {50, 100}, {100, 0});
    const CubicSegment cubic({0, 0}, {0, 100}, {100, 100}, {100, 0});
    const std::size_t most = (1u << ConicSegment::kMaxDepth) + 1;
    for (float tolerance : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        for (const ConicSegment* s : {&conic, static_cast<const ConicSegment*>(&cubic)}) {
            std::vector<glm::vec2> points;
            s->interpolate(points, tolerance);
            // Rounding can make a flat enough piece out of a tiny one at tolerance 0.
            if (tolerance == 0.0f) {
                EXPECT_LE(points.size(), most);
            } else {
                EXPECT_EQ(points.size(), most) << tolerance;
            }
        }
    }
    // A usable tolerance keeps every point on the curve and the chords close to it.
    for (const ConicSegment* s : {&conic, static_cast<const ConicSegment*>(&cubic)}) {
        std::vector<glm::vec2> points;
        s->interpolate(points, 0.25f);
        EXPECT_LT(points.size(), 200u);
        EXPECT_EQ(points.front(), s->mStart);
        EXPECT_EQ(points.back(), s->mEnd);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            EXPECT_LT(points[i].x, points[i + 1].x) << "points in curve order";
    }
    EXPECT_EQ(cubic.eval(0.5f), glm::vec2(50, 75));
    EXPECT_EQ(conic.eval(0.5f), glm::vec2(50, 50));
}

TEST(FontGeometrizer, CoversFrontAndBack)
{
    const std::vector<glm::vec2> v = {{0, 0}, {1, 0}, {0, 2}};
    const std::vector<triangle_t> t = {{0, 1, 2}};
    std::vector<FontGeometrizer::font_vertex_t> out(1);
    std::vector<triangle_t> tris;
    FontGeometrizer::addCover(v, t, out, tris, 0.0f);
    ASSERT_EQ(out.size(), 4u);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0], (triangle_t{3, 2, 1}));
    EXPECT_EQ(out[3].y, -2.0f);
    EXPECT_EQ(out[3].t, -2.0f);
    EXPECT_EQ(out[3].nz, 1.0f);

    out.clear();
    tris.clear();
    FontGeometrizer::addCover(v, t, out, tris, 0.1f);
    ASSERT_EQ(out.size(), 6u);
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_EQ(tris[1], (triangle_t{3, 4, 5}));
    EXPECT_EQ(out[4].z, 0.1f);
    EXPECT_EQ(out[4].nz, -1.0f);
    EXPECT_EQ(out[4].x, 1.0f);
}

TEST(FontGeometrizer, SideWallsAlongTheProfile)
{
    // A clockwise square (y up) and a hole of three points.
    const std::vector<glm::vec2> v = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {4, 4}, {6, 4}, {5, 6}};
    const std::vector<FontGeometrizer::IndexList> lists = {{0, 1, 2, 3}, {4, 5, 6}};
    for (std::size_t k : {1u, 2u, 4u}) {
        std::vector<glm::vec2> profile;
        for (std::size_t j = 0; j < k; ++j)
            profile.push_back({0.0f, 0.1f * float(j)});
        std::vector<FontGeometrizer::font_vertex_t> out;
        std::vector<triangle_t> tris;
        FontGeometrizer::extrude(v, lists, out, tris, profile);
        EXPECT_EQ(out.size(), 7 * k);
        EXPECT_EQ(tris.size(), 2 * 7 * (k - 1));
        for (const auto& t : tris)
            for (int i = 0; i < 3; ++i)
                EXPECT_LT(t[i], out.size());
    }
    // A profile that steps outwards: the outer square's corner (10, 0) moves out of the solid.
    std::vector<FontGeometrizer::font_vertex_t> out;
    std::vector<triangle_t> tris;
    FontGeometrizer::extrude(v, {{0, 1, 2, 3}}, out, tris, {{0.0f, 0.0f}, {1.0f, 0.5f}});
    const auto& moved = out[3 * 2 + 1];
    EXPECT_GT(moved.x, 10.0f);
    EXPECT_GT(moved.y, 0.0f) << "y is negated: outwards below the square is +y";
    EXPECT_NEAR(std::hypot(moved.nx, moved.ny), 1.0, 1e-6);
    EXPECT_EQ(moved.z, 0.5f);
}

} // namespace

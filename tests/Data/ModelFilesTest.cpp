// The models in Geometry/: the OBJ subset the game's loaders read, counter-clockwise
// winding, the sizes and orientations the game's transforms assume, determinism.
#include "DataFolder.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Parsed OBJ content: positions, normals and texture coordinates in file order. Faces are lists of
// corners whose p, t and n are 1-based indices into v, vt and vn. Every rule breach is kept as a
// line of text in problems.
struct Obj {
    std::vector<glm::vec3> v, vn;
    std::vector<glm::vec2> vt;
    struct Corner {
        int p, t, n;
    };
    std::vector<std::vector<Corner>> faces;
    std::vector<std::string> problems;

    // OBJ indices start at 1; parse stores only corners whose indices it has checked against the
    // entries read so far.
    glm::vec3 position(const Corner& c) const { return v[c.p - 1]; }
};

// Reads with the rules the game's OBJ and tangent readers rely on; every breach is
// reported as a problem rather than tolerated.
Obj parse(const std::string& text)
{
    Obj obj;
    // An empty text fails this too, so a missing file is reported as a problem.
    if (text.empty() || text.back() != '\n') obj.problems.push_back("no line break after the last line");
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Blank lines and comments are skipped; checking only the first character also accepts a
        // comment with no space after #.
        if (kind.empty() || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            glm::vec3 p;
            // The vector is stored even when malformed, so later indices still count entries the
            // same way the file does.
            if (!(in >> p.x >> p.y >> p.z)) obj.problems.push_back(where + "bad vector");
            (kind == "v" ? obj.v : obj.vn).push_back(p);
        } else if (kind == "vt") {
            glm::vec2 t;
            if (!(in >> t.x >> t.y)) obj.problems.push_back(where + "bad texture coordinate");
            obj.vt.push_back(t);
        } else if (kind == "f") {
            std::vector<Obj::Corner> face;
            std::string word;
            while (in >> word) {
                Obj::Corner c{};
                char s1 = 0, s2 = 0;
                std::istringstream cw(word);
                // A corner must be exactly p/t/n such as 3/1/2. 3//2 fails on reading t, 3/1 fails
                // on the second slash, and 3/1/2/ leaves input so eof is false. Indices are
                // checked against counts read so far, so a face may refer only to entries listed
                // above it.
                if (!(cw >> c.p >> s1 >> c.t >> s2 >> c.n) || s1 != '/' || s2 != '/' || !cw.eof())
                    obj.problems.push_back(where + "corner is not p/t/n: " + word);
                else if (c.p < 1 || c.t < 1 || c.n < 1 || c.p > static_cast<int>(obj.v.size()) ||
                         c.t > static_cast<int>(obj.vt.size()) || c.n > static_cast<int>(obj.vn.size()))
                    obj.problems.push_back(where + "index out of range: " + word);
                else
                    face.push_back(c);
            }
            // Only valid corners are counted, and a count other than three or four drops the whole
            // face.
            if (face.size() != 3 && face.size() != 4) obj.problems.push_back(where + "neither triangle nor quad");
            else obj.faces.push_back(face);
        } else {
            obj.problems.push_back(where + "unexpected line kind " + kind);
        }
    }
    return obj;
}

Obj load(const std::string& name) { return parse(DataFolder::read(DataFolder::root() / "Geometry" / (name + ".obj"))); }

struct Bounds {
    // The bounds start inverted so the first vertex sets both corners; with no vertices, min stays
    // above max.
    glm::vec3 min{1e9f}, max{-1e9f};
};

Bounds bounds(const Obj& obj)
{
    Bounds b;
    for (const auto& p : obj.v) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Fans each face from its first corner and sums the signed volumes of tetrahedra with the origin,
// dot(a, cross(b, c)) / 6. A closed mesh wound counter-clockwise seen from outside totals its
// enclosed volume, e.g. +8 for a 2-unit cube, and a reversed one gives the negative.
float signedVolume(const Obj& obj)
{
    float volume = 0.0f;
    for (const auto& f : obj.faces)
        for (std::size_t k = 1; k + 1 < f.size(); ++k)
            volume += glm::dot(obj.position(f[0]), glm::cross(obj.position(f[k]), obj.position(f[k + 1]))) / 6.0f;
    return volume;
}

bool near(glm::vec3 a, glm::vec3 b, float tolerance) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance))); }

struct ModelExpectation {
    const char* name;
    bool tangents;  // drawn with a normal map: the game derives tangents from the texture coordinates
    bool closed;    // a solid: its signed volume must be positive
    glm::vec3 min, max;
    float tolerance = 0.06f;  // rocks are noise-shaped and get more
};

// Sizes follow from the transforms the game draws each model with.
const ModelExpectation kModels[] = {
    {"Quad", false, false, {-1, -1, 0}, {1, 1, 0}},
    {"spaceship_perspektivisch", true, true, {-0.7f, -0.3f, -1.1f}, {0.7f, 0.3f, 0.8f}},
    {"ship_turbine", false, true, {-0.15f, -0.15f, 0}, {0.15f, 0.15f, 0.5f}},
    {"Wormhole", true, true, {-0.75f, -0.75f, -0.5f}, {0.75f, 0.75f, 0.5f}},
    {"coordinates", false, true, {-0.06f, -0.06f, -0.06f}, {1, 1, 1}},
    {"colorcontainer", false, true, {-1, 0, -1}, {1, 2, 1}},
    {"colorcontainercap", false, true, {-1.25f, 13.5f, -1.25f}, {1.25f, 14.5f, 1.25f}},
    {"sphere_low", false, true, {-1, -1, -1}, {1, 1, 1}},
    {"arrow2", false, true, {-0.62f, -1, -0.08f}, {0.62f, 1, 0.08f}},
    {"Blocker", false, true, {-0.9f, 0, -0.09f}, {0.9f, 1.2f, 0.09f}},
    {"colorpickup", false, true, {-0.85f, -0.95f, -0.85f}, {0.85f, 0.55f, 0.85f}},
    {"lsditem", false, true, {-0.95f, -0.85f, -0.26f}, {0.95f, 1, 0.26f}},
    {"Rocket", true, true, {-0.38f, -1.25f, -0.38f}, {0.38f, 1.25f, 0.38f}},
    {"shield_powerUp", false, true, {-0.78f, -1, -0.14f}, {0.78f, 0.82f, 0.22f}},
    {"comboitem", false, true, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    {"Asteroid5Low", true, true, {-1.05f, -0.95f, -1.1f}, {1.05f, 0.95f, 1.1f}, 0.12f},
    {"Asteroid5Medium", true, true, {-1.05f, -0.95f, -1.1f}, {1.05f, 0.95f, 1.1f}, 0.12f},
    {"Asteroid5High", true, true, {-1.05f, -0.95f, -1.1f}, {1.05f, 0.95f, 1.1f}, 0.12f},
    {"Asteroid6Low", true, true, {-0.85f, -0.75f, -1.5f}, {0.85f, 0.75f, 1.5f}, 0.12f},
    {"Asteroid6Medium", true, true, {-0.85f, -0.75f, -1.5f}, {0.85f, 0.75f, 1.5f}, 0.12f},
    {"Asteroid6High", true, true, {-0.85f, -0.75f, -1.5f}, {0.85f, 0.75f, 1.5f}, 0.12f},
    {"StargateLow", true, true, {-1.6f, -1.6f, -0.2f}, {1.6f, 1.75f, 0.2f}},
    {"StargateMedium", true, true, {-1.6f, -1.6f, -0.2f}, {1.6f, 1.75f, 0.2f}},
    {"life", false, true, {-0.94f, -0.85f, -0.21f}, {0.94f, 0.85f, 0.21f}},
    {"void", false, false, {0, 0, 0}, {0, 0, 0}},
    {"coin", false, true, {-0.9f, -0.9f, -0.1f}, {0.9f, 0.9f, 0.1f}},
    {"rainbow", false, true, {-1.05f, -0.45f, -0.13f}, {1.05f, 0.6f, 0.13f}},
    {"Asteroid_worst", false, true, {-1.05f, -0.95f, -1.1f}, {1.05f, 0.95f, 1.1f}, 0.12f},
    {"Ring", false, true, {-1.2f, -0.2f, -1.2f}, {1.2f, 0.2f, 1.2f}},
    {"Add", false, true, {-0.6f, -3.5f, -3.5f}, {0.6f, 3.5f, 3.5f}},
    {"Eq", false, true, {-0.6f, -1.6f, -3.5f}, {0.6f, 1.6f, 3.5f}},
    {"Box", false, true, {-1, -1, -1}, {1, 1, 1}},
};

void PrintTo(const ModelExpectation& expected, std::ostream* out) { *out << expected.name; }

class ModelFile : public ::testing::TestWithParam<ModelExpectation> {};

TEST_P(ModelFile, FollowsTheFormatWindingAndSize)
{
    const ModelExpectation& expected = GetParam();
    const Obj obj = load(expected.name);
    // A missing file parses to no faces, so this stops the test before any face is indexed.
    ASSERT_FALSE(obj.faces.empty()) << expected.name << " is missing or empty";
    for (const auto& problem : obj.problems) ADD_FAILURE() << expected.name << ": " << problem;

    // Winding agrees with the normals: counter-clockwise seen from where they point.
    int disagreeing = 0, flatTexture = 0;
    // Only the first three corners of each face are used: geometric is the normal given by their
    // winding, shading the sum of their vertex normals.
    for (const auto& f : obj.faces) {
        const glm::vec3 a = obj.position(f[0]), b = obj.position(f[1]), c = obj.position(f[2]);
        const glm::vec3 geometric = glm::cross(b - a, c - a);
        glm::vec3 shading(0.0f);
        for (int i = 0; i < 3; ++i) shading += obj.vn[f[i].n - 1];
        // Faces of near-zero area have no winding to compare and are skipped, which lets
        // degenerate faces such as those of void pass.
        if (glm::length(geometric) > 1e-9f && glm::dot(geometric, shading) <= 0.0f) ++disagreeing;
        const glm::vec2 ta = obj.vt[f[0].t - 1], tb = obj.vt[f[1].t - 1], tc = obj.vt[f[2].t - 1];
        // Determinant of the two texture-space edges; zero means the texture coordinates are
        // collinear or coincide, so no tangent direction can be solved for.
        const float det = (tb.x - ta.x) * (tc.y - ta.y) - (tb.y - ta.y) * (tc.x - ta.x);
        if (det == 0.0f) ++flatTexture;
    }
    EXPECT_EQ(disagreeing, 0) << expected.name << ": faces wound against their normals";
    if (expected.tangents) {
        EXPECT_EQ(flatTexture, 0) << expected.name << ": faces without a texture direction get no tangent";
    }
    for (const auto& n : obj.vn) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << expected.name;
    if (expected.closed) {
        EXPECT_GT(signedVolume(obj), 0.0f) << expected.name << " is inside out";
    }

    const Bounds b = bounds(obj);
    // Each bound must lie within the tolerance per component: with 0.06, a Quad min x of -1.05
    // passes and -1.07 fails.
    EXPECT_TRUE(near(b.min, expected.min, expected.tolerance) && near(b.max, expected.max, expected.tolerance))
        << expected.name << " spans (" << b.min.x << ", " << b.min.y << ", " << b.min.z << ") to (" << b.max.x << ", "
        << b.max.y << ", " << b.max.z << ")";
}

// Test names are the model names unchanged.
INSTANTIATE_TEST_SUITE_P(Geometry, ModelFile, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelFacts, QuadCoversTheViewportWithTwoFrontFacingTriangles)
{
    const Obj quad = load("Quad");
    ASSERT_EQ(quad.faces.size(), 2u);
    float area = 0.0f;
    for (const auto& f : quad.faces) {
        ASSERT_EQ(f.size(), 3u);
        const glm::vec3 n = glm::cross(quad.position(f[1]) - quad.position(f[0]), quad.position(f[2]) - quad.position(f[0]));
        EXPECT_GT(n.z, 0.0f) << "seen from the camera (+z) the quad must be counter-clockwise";
        // Half the z of each cross product is that triangle's area seen along z; the two must add
        // up to 4, the 2 by 2 square from -1 to 1.
        area += 0.5f * n.z;
        for (const auto& c : f) {
            const glm::vec3 p = quad.position(c);
            const glm::vec2 t = quad.vt[c.t - 1];
            // Texture coordinates map x and y linearly from -1..1 to 0..1, e.g. a corner at (1,
            // -1) needs (1, 0); the comparison is exact.
            EXPECT_EQ(t, glm::vec2((p.x + 1) / 2, (p.y + 1) / 2)) << "texture coordinates follow the screen, v up";
        }
    }
    EXPECT_FLOAT_EQ(area, 4.0f);
}

TEST(ModelFacts, ShipNoseAheadAndNozzlesWhereTheFlaresSit)
{
    const Obj ship = load("spaceship_perspektivisch");
    const Bounds b = bounds(ship);
    // The nose is taken as the vertex with the smallest z.
    glm::vec3 nose = ship.v[0];
    for (const auto& p : ship.v)
        if (p.z < nose.z) nose = p;
    EXPECT_NEAR(nose.x, 0.0f, 0.05f) << "the nose is the front-most point, on the centre line";
    // With the expected z bounds of -1.1 and 0.8, this is 1.1 > 0.8.
    EXPECT_GT(-b.min.z, b.max.z) << "the ship flies towards -z: more of it lies ahead of the origin";
    for (float side : {-0.41f, 0.41f}) {
        // A nozzle rim surrounds the engine flare point at the rear end.
        int around = 0;
        for (const auto& p : ship.v)
            if (std::fabs(p.z - 0.78f) < 0.01f && glm::length(glm::vec2(p.x - side, p.y + 0.175f)) < 0.15f) ++around;
        EXPECT_GE(around, 8) << "no nozzle at x = " << side;
    }
}

TEST(ModelFacts, OrientationsTheDrawingCodeAssumes)
{
    // The combo ring is drawn squashed along y and turned up: its axis must be y.
    for (const auto& p : load("Ring").v) {
        // The 0.0001 margin beyond 0.2 allows for float rounding.
        EXPECT_LE(std::fabs(p.y), 0.2001f);
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 1.0f, 0.2001f);
    }
    // The rocket's nose points along +y and ends on the axis.
    const Obj rocket = load("Rocket");
    for (const auto& p : rocket.v)
        if (p.y > 1.2f) {
            // Only the tip region above y = 1.2 is tested, and it must close in to within 0.1 of
            // the y axis.
            EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.1f);
        }
    // The stargate spins about its local z axis: a flat ring centred on the origin.
    const Bounds gate = bounds(load("StargateMedium"));
    EXPECT_LT(gate.max.z - gate.min.z, 0.5f);
    // Centred in x means min and max cancel, e.g. -1.6 and 1.6.
    EXPECT_NEAR(gate.min.x + gate.max.x, 0.0f, 0.01f);
    // The wormhole mouth leaves room for the whole track (half-width 6 at scale 18).
    for (const auto& p : load("Wormhole").v) EXPECT_GE(glm::length(glm::vec2(p.x, p.y)) * 18.0f, 7.2f);
    // The combo item stands on the lane.
    EXPECT_GE(bounds(load("comboitem")).min.y, 0.0f);
}

TEST(ModelFacts, VoidModelLoadsButDrawsNothing)
{
    const Obj model = load("void");
    ASSERT_FALSE(model.faces.empty());
    for (const auto& f : model.faces) {
        const glm::vec3 n = glm::cross(model.position(f[1]) - model.position(f[0]), model.position(f[2]) - model.position(f[0]));
        // Every face has zero area, so nothing rasterises although the loader still gets faces to
        // read.
        EXPECT_EQ(glm::length(n), 0.0f);
    }
}

TEST(ModelFacts, AsteroidLevelsOfDetailShareOneShape)
{
    for (const char* rock : {"Asteroid5", "Asteroid6"}) {
        const Bounds low = bounds(load(std::string(rock) + "Low"));
        const Bounds high = bounds(load(std::string(rock) + "High"));
        // The low and high levels must span the same box within 0.08. Low must have under an
        // eighth of high's faces, e.g. under 100 if high has 800.
        EXPECT_TRUE(near(low.min, high.min, 0.08f) && near(low.max, high.max, 0.08f)) << rock;
        EXPECT_LT(load(std::string(rock) + "Low").faces.size() * 8, load(std::string(rock) + "High").faces.size());
    }
    EXPECT_LE(load("Asteroid_worst").faces.size(), 60u);
}

TEST(ModelGenerator, IsDeterministic)
{
    // Regenerates every model into a fresh folder and compares each listed file byte for byte with
    // the shipped one.
    const auto folder = DataFolder::generateInto(TORUNA_MODELGEN, "models");
    for (const ModelExpectation& expected : kModels) {
        const std::string file = std::string("Geometry/") + expected.name + ".obj";
        EXPECT_TRUE(DataFolder::read(folder / file) == DataFolder::read(DataFolder::root() / file)) << file;
    }
}

}

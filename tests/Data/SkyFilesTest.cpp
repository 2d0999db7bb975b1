// The sky boxes in Texture/sky/: eight skies at four face sizes, every face exactly
// square at its size, faces that join without seams in the orientation OpenGL gives
// cube-map faces (pictures decoded bottom row first), and a deterministic generator.
#include "DataFolder.h"

#include <QImage>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

const char* const kFaces[6] = {"positive_x", "negative_x", "positive_y", "negative_y", "positive_z", "negative_z"};
const struct {
    const char* folder;
    int size;
} kQualities[] = {{"low", 256}, {"medium", 512}, {"high", 1024}, {"best", 2048}};

std::filesystem::path facePath(const std::string& quality, int sky, int face)
{
    return DataFolder::root() / "Texture" / "sky" / quality / std::to_string(sky) / (std::string(kFaces[face]) + ".png");
}

// Width and height from a PNG header, without decoding the picture.
bool pngSize(const std::filesystem::path& path, std::uint32_t& width, std::uint32_t& height)
{
    const std::string head = DataFolder::read(path).substr(0, 24);
    if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0) return false;
    auto be = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    width = be(16);
    height = be(20);
    return true;
}

TEST(SkyFiles, EverySkyHasSixSquareFacesAtEveryQuality)
{
    for (const auto& quality : kQualities)
        for (int sky = 0; sky < 8; ++sky)
            for (int face = 0; face < 6; ++face) {
                std::uint32_t w = 0, h = 0;
                const auto path = facePath(quality.folder, sky, face);
                ASSERT_TRUE(pngSize(path, w, h)) << path << " is missing or not a PNG";
                EXPECT_EQ(w, static_cast<std::uint32_t>(quality.size)) << path;
                EXPECT_EQ(h, static_cast<std::uint32_t>(quality.size)) << path;
            }
}

// OpenGL's cube-map lookup: major axis, then (sc, tc) on that face, s and t in [0,1]
// with t = 0 at the first row in memory, which is the picture's bottom row.
struct Lookup {
    int face;
    float s, t;
};

Lookup lookup(glm::vec3 d)
{
    const glm::vec3 a = glm::abs(d);
    float sc, tc, ma;
    int face;
    if (a.x >= a.y && a.x >= a.z) {
        face = d.x > 0 ? 0 : 1;
        ma = a.x;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
    } else if (a.y >= a.z) {
        face = d.y > 0 ? 2 : 3;
        ma = a.y;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
    } else {
        face = d.z > 0 ? 4 : 5;
        ma = a.z;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
    }
    return {face, (sc / ma + 1) / 2, (tc / ma + 1) / 2};
}

glm::vec3 texel(const QImage faces[6], const Lookup& l)
{
    const QImage& img = faces[l.face];
    const int x = std::clamp(static_cast<int>(l.s * img.width()), 0, img.width() - 1);
    const int row = std::clamp(static_cast<int>(l.t * img.height()), 0, img.height() - 1);
    const QColor c = img.pixelColor(x, img.height() - 1 - row);
    return {c.redF(), c.greenF(), c.blueF()};
}

// Walks every cube edge in small steps and compares the texels just either side of it
// with the texels one step apart inside the faces. A face turned or mirrored the wrong
// way makes the nebula jump at its edges.
TEST(SkyFiles, FacesJoinWithoutSeamsInOpenGLCubeMapOrientation)
{
    for (const char* quality : {"low", "medium"})
        for (int sky = 0; sky < 8; ++sky) {
            QImage faces[6];
            for (int f = 0; f < 6; ++f) {
                faces[f] = QImage(QString::fromStdString(facePath(quality, sky, f).string()));
                ASSERT_FALSE(faces[f].isNull());
            }
            const float step = 2.5f / faces[0].width();
            double across = 0.0, inside = 0.0;
            int samples = 0;
            // The twelve edges of the cube: each is where two coordinates are ±1.
            for (int axis = 0; axis < 3; ++axis)
                for (int sa : {-1, 1})
                    for (int sb : {-1, 1})
                        for (int i = 1; i < 64; ++i) {
                            const float t = -1.0f + 2.0f * i / 64.0f;
                            glm::vec3 edge;
                            edge[axis] = t;
                            edge[(axis + 1) % 3] = static_cast<float>(sa);
                            edge[(axis + 2) % 3] = static_cast<float>(sb);
                            glm::vec3 towardsA(0.0f), towardsB(0.0f);
                            towardsA[(axis + 1) % 3] = -sa * step;
                            towardsB[(axis + 2) % 3] = -sb * step;
                            // Just inside face A (major axis axis+1) and face B (axis+2).
                            const glm::vec3 a = edge + towardsB, b = edge + towardsA;
                            const glm::vec3 a2 = edge + 2.0f * towardsB, b2 = edge + 2.0f * towardsA;
                            across += glm::length(texel(faces, lookup(a)) - texel(faces, lookup(b)));
                            inside += 0.5 * (glm::length(texel(faces, lookup(a)) - texel(faces, lookup(a2))) +
                                             glm::length(texel(faces, lookup(b)) - texel(faces, lookup(b2))));
                            ++samples;
                        }
            EXPECT_LT(across / samples, 2.5 * inside / samples + 0.01)
                << quality << " sky " << sky << ": faces do not join";
        }
}

TEST(SkyFiles, SkiesDifferFromEachOther)
{
    for (int sky = 1; sky < 8; ++sky)
        EXPECT_NE(DataFolder::read(facePath("low", sky, 0)), DataFolder::read(facePath("low", 0, 0)));
}

TEST(SkyGenerator, IsDeterministic)
{
    const auto folder = DataFolder::generateInto(TORUNA_SKYGEN, "sky", "low");
    for (int sky = 0; sky < 8; ++sky)
        for (int face = 0; face < 6; ++face) {
            const std::string file = "Texture/sky/low/" + std::to_string(sky) + "/" + kFaces[face] + ".png";
            EXPECT_TRUE(DataFolder::read(folder / file) == DataFolder::read(DataFolder::root() / file)) << file;
        }
}

}

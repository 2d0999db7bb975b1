/*
 * Tests the OBJ geometry loader end to end. Each test writes OBJ text into the test process's HOME
 * folder, builds a GeometryDataControlFileOBJ over it, and checks the GeometryData that create
 * returns, or checks for a null result and the logged error when the file is damaged. Two helpers
 * turn the interleaved float buffer back into comparable values: the x coordinate of each vertex
 * record, and the attribute names in order. In most cases each position carries its own 1-based
 * index in x, so the list of x values reads directly as the order of corners the loader emitted.
 * Standard output is captured per case so that errors can be matched by file path and line.
 */
#include "KitTestSupport.h"

#include "Kit/OpenGL/GeometryDataControlFileOBJ.h"
#include "Kit/Resource/FileManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kit::OpenGL::GeometryData;
using Kit::OpenGL::GeometryDataControlFileOBJ;

namespace {

// Five positions whose x coordinate is their 1-based index, so a vertex
// record tells which position a corner used.
const std::string kFivePositions = "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\n";

// Keeps the order that getAttributes reports, and the cases compare that order too: position
// first, then normal, then texture coordinate.
std::vector<std::string> attributeNames(const GeometryData& data)
{
    std::vector<std::string> names;
    for (const auto& attribute : data.getAttributes())
        names.push_back(attribute.name);
    return names;
}

// The x coordinate of every vertex record, i.e. the position index used.
std::vector<float> cornerPositions(const GeometryData& data)
{
    std::vector<float> xs;
    // The stride is in bytes, so dividing by sizeof(float) gives the step between vertex records
    // in floats. For example, a stride of 32 gives 8, so vertex 2's x is element 16. The position
    // sits at offset 0 of each record, matching the aPosition offset checked further down.
    const std::size_t floatsPerVertex = data.getStrideSize() / sizeof(float);
    for (std::size_t v = 0; v < data.getVertexCount(); ++v)
        xs.push_back(data.getData()[v * floatsPerVertex]);
    return xs;
}

std::shared_ptr<GeometryData> loadText(const std::string& name, const std::string& text)
{
    // The file is truncated on each write, so cases that reuse one file name replace the previous
    // content.
    KitTest::writeFile(KitTest::folder() + name, text);
    // The loader gets the bare name and the folder separately, and error messages name the two
    // joined.
    GeometryDataControlFileOBJ loader(name, KitTest::folder());
    return loader.create();
}

} // namespace

TEST(ObjLoader, FacesBecomeTriangleFans)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<float> corners;
        std::vector<std::string> attributes;
    };
    // Polygons become fans around their first corner: n corners give n-2 triangles (1,k,k+1). So a
    // quad gives 1 2 3 and 1 3 4, and a pentagon gives 9 vertex records. Lines the loader does not
    // use, and faces with fewer than three corners, are passed over without error.
    const Case cases[] = {
        {"triangle", "f 1 2 3\n", {1, 2, 3}, {"aPosition"}},
        {"quad", "f 1 2 3 4\n", {1, 2, 3, 1, 3, 4}, {"aPosition"}},
        {"pentagon", "f 1 2 3 4 5\n", {1, 2, 3, 1, 3, 4, 1, 4, 5}, {"aPosition"}},
        {"faces keep file order", "f 3 4 5\nf 1 2 3\n", {3, 4, 5, 1, 2, 3}, {"aPosition"}},
        {"negative indices", "f -3 -2 -1\n", {3, 4, 5}, {"aPosition"}},
        {"unterminated last line", "f 1 2 3", {1, 2, 3}, {"aPosition"}},
        {"blanks, tabs and CRLF", "\r\n  f\t1  2 \t3 \r\n", {1, 2, 3}, {"aPosition"}},
        {"other lines skipped", "# c\no ship\ng hull\ns 1\nusemtl m\nmtllib x.mtl\nl 1 2\n\nf 1 2 3\n",
         {1, 2, 3}, {"aPosition"}},
        {"short face skipped", "f 1 2\nf 1 2 3\n", {1, 2, 3}, {"aPosition"}},
        {"texture coordinates", "vt 0 0\nf 1/1 2/1 3/1\n", {1, 2, 3}, {"aPosition", "aTexCoord"}},
        {"normals", "vn 0 0 1\nf 1//1 2//1 3//1\n", {1, 2, 3}, {"aPosition", "aNormal"}},
        {"both", "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n", {1, 2, 3, 1, 3, 4},
         {"aPosition", "aNormal", "aTexCoord"}},
        {"unused lists add no attribute", "vt 0 0\nvn 0 0 1\nf 1 2 3\n", {1, 2, 3}, {"aPosition"}},
        {"no faces", "", {}, {"aPosition"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitTest::CapturedStdout log;
        // The five positions come first in every case, so indices 1 to 5 are valid and "-3 -2 -1"
        // counts back from position 5 to positions 3, 4 and 5.
        auto data = loadText("fan.obj", kFivePositions + c.text);
        ASSERT_TRUE(data);
        EXPECT_EQ(cornerPositions(*data), c.corners);
        EXPECT_EQ(attributeNames(*data), c.attributes);
        // No case may log an error, including the cases with skipped lines and the short face.
        EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
    }
}

TEST(ObjLoader, NegativeIndicesCountBackFromTheirLine)
{
    // Negative indices resolve against the positions read so far. The first face sees 3 positions,
    // so -1 -2 -3 mean 3 2 1. After "v 4 0 0" the same face means 4 3 2.
    auto data = loadText("relative.obj", "v 1 0 0\nv 2 0 0\nv 3 0 0\nf -1 -2 -3\nv 4 0 0\nf -1 -2 -3\n");
    ASSERT_TRUE(data);
    EXPECT_EQ(cornerPositions(*data), (std::vector<float>{3, 2, 1, 4, 3, 2}));
}

TEST(ObjLoader, InterleavesPositionNormalAndTextureCoordinate)
{
    auto data = loadText("full.obj",
                         "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                         "vt 0.25 0.5\nvt 1\nvt 0 1 7\n"
                         "vn 0 0 1\nvn 0 1 0\n"
                         "f 1/1/1 2/2/2 3/3/1\n");
    ASSERT_TRUE(data);
    // 32 bytes is (3 position + 3 normal + 2 texture) floats times 4 bytes. The offsets 0, 12 and
    // 24 checked below follow from that order, with the normal placed before the texture
    // coordinate.
    EXPECT_EQ(data->getStrideSize(), 32u);
    EXPECT_EQ(data->getVertexCount(), 3u);
    EXPECT_EQ(data->getSize(), 3u * 32u);
    ASSERT_EQ(data->getAttributes().size(), 3u);
    const auto* normal = data->findAttribute("aNormal");
    const auto* texCoord = data->findAttribute("aTexCoord");
    ASSERT_TRUE(normal && texCoord);
    EXPECT_EQ(data->getAttributes()[0], (Kit::OpenGL::VertexAttribute{"aPosition", GL_FLOAT, 3, false, false, 0, 0}));
    EXPECT_EQ(*normal, (Kit::OpenGL::VertexAttribute{"aNormal", GL_FLOAT, 3, false, false, 0, 12}));
    EXPECT_EQ(*texCoord, (Kit::OpenGL::VertexAttribute{"aTexCoord", GL_FLOAT, 2, false, false, 0, 24}));
    const std::vector<float> expected = {
        0, 0, 0, 0, 0, 1, 0.25f, 0.5f, //
        1, 0, 0, 0, 1, 0, 1, 0,        // "vt 1": v defaults to 0
        0, 1, 0, 0, 0, 1, 0, 1,        // a third texture value is ignored
    };
    // An exact comparison holds because every expected value is a literal that a float represents
    // exactly.
    EXPECT_EQ(data->getData(), expected);
}

TEST(ObjLoader, CornersWithoutNormalGetTheFaceNormal)
{
    auto data = loadText("mixed.obj",
                         "v 0 0 0\nv 2 0 0\nv 0 2 0\nvn 1 0 0\n"
                         "f 1//1 2//1 3//1\nf 1 2 3\n");
    ASSERT_TRUE(data);
    // The only attributes here are position and normal, so each record has 6 floats. d[3..5] is
    // the first corner's normal. d[21..23] is record 3, the first corner of the second face. That
    // normal comes from the winding: (2,0,0) × (0,2,0) = (0,0,4), which normalizes to (0,0,1).
    ASSERT_EQ(data->getVertexCount(), 6u);
    const auto& d = data->getData();
    EXPECT_EQ((std::vector<float>{d[3], d[4], d[5]}), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ((std::vector<float>{d[21], d[22], d[23]}), (std::vector<float>{0, 0, 1}));
}

TEST(ObjLoader, DamagedFilesAreRejectedNamingFileAndLine)
{
    struct Case {
        const char* what;
        std::string text;
        const char* line;
        const char* says = ""; // and then on that line
    };
    const Case cases[] = {
        {"index 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", ":4: "},
        {"index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", ":4: "},
        {"forward reference", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", ":3: "},
        {"negative past the start", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", ":4: "},
        {"texture index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", ":5: "},
        {"normal index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", ":4: "},
        {"missing position index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf /1 2 3\n", ":4: "},
        {"too many slashes", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n", ":4: "},
        {"index is a word", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf a b c\n", ":4: "},
        {"huge index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n", ":4: "},
        {"coordinate is a word", "v 0 0 0\nv 1 x 0\n", ":2: "},
        {"too few coordinates", "v 0 0\n", ":1: "},
        {"normal too short", "vn 0 1\n", ":1: "},
        {"empty texture line", "vt\n", ":1: "},
        {"coordinate not a number", "v 0 0 0\nv 1 nan 0\nv 0 1 0\nf 1 2 3\n", ":2: "},
        {"coordinate infinite", "v 0 0 0\nv 1 0 0\nv 0 -inf 0\nf 1 2 3\n", ":3: "},
        {"every vertex at 1e30", "v 1e30 1e30 1e30\nv 1e30 1e30 1e30\nv 1e30 1e30 1e30\nf 1 2 3\n", ":1: ",
         "position coordinate 1e+30 lies beyond 1e+06 units"},
        {"one coordinate far below", "v 0 0 0\nv 1 0 0\nv 0 1 -2500000\nf 1 2 3\n", ":3: ",
         "position coordinate -2.5e+06 lies beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitTest::CapturedStdout log;
        const std::string path = KitTest::folder() + "bad.obj";
        auto data = loadText("bad.obj", c.text);
        EXPECT_FALSE(data);
        // "Error:   " is the error channel's padded prefix, as pinned down in LogTest.
        EXPECT_NE(log.text().find("Error:   " + path + c.line + c.says), std::string::npos) << log.text();
    }
}

TEST(ObjLoader, MissingFileGivesNullThroughTheFileManager)
{
    KitTest::CapturedStdout log;
    GeometryDataControlFileOBJ loader("missing.obj", KitTest::folder());
    // Going through the FileManager singleton, one failure is logged twice, once by the loader and
    // once by the manager, and the failed name is not kept afterwards, as exists shows.
    EXPECT_FALSE(Kit::Resource::FileManager<GeometryData>::the()->get(loader));
    EXPECT_NE(log.text().find("Error:   Failed to open file: " + KitTest::folder() + "missing.obj\n"),
              std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("Error:   FileManager::getResource: Resource could not be loaded: missing.obj\n"),
              std::string::npos);
    EXPECT_FALSE(Kit::Resource::FileManager<GeometryData>::the()->exists("missing.obj"));

    // A folder of that name is no model either.
    ::mkdir((KitTest::folder() + "folder.obj").c_str(), 0700);
    EXPECT_FALSE(GeometryDataControlFileOBJ("folder.obj", KitTest::folder()).create());
}

TEST(ObjLoader, ReadsFromTheGeometryFolderByDefault)
{
    GeometryDataControlFileOBJ loader("ship.obj");
    EXPECT_EQ(loader.getResourceName(), "ship.obj");
    // Without a folder argument, the path is "Geometry/" plus the name, relative to the working
    // directory.
    EXPECT_EQ(loader.getFullFilePath(), "Geometry/ship.obj");
}

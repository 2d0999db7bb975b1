/*
 * Checks Tangentcreator and the ATB tangent reader. Asking for a model's tangent file name also
 * writes Geometry/NameTangents.atb from the .obj when that file is missing or older than the
 * model. The file holds one value line per face, then face lines that point each vertex at its
 * face's value. The reader fans polygons back into triangles so its vertices line up with the OBJ
 * reader's. Tests run in a scratch folder and capture stdout to check the log.
 */
#include "WorldObjectsTestSupport.h"

#include "Kit/OpenGL/GeometryData.h"
#include "Kit/OpenGL/GeometryDataControlFileATB.h"
#include "Kit/OpenGL/GeometryDataControlFileOBJ.h"
#include "World/Tangentcreator.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace WorldObjectsTest;
using Kit::OpenGL::GeometryData;
using Kit::OpenGL::GeometryDataControlFileATB;

namespace {

// A triangle with texture u along +x, then a quad with texture u along +z.
const char* kTriangleThenQuad =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 0 1 0\n"
    "v 0 0 1\n"
    "vt 0 0\n"
    "vt 1 0\n"
    "vt 0 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\n"
    "f 1/1 4/2 3/3 3/3\n";

// Parses the text directly under the attribute name aTangent, with no file involved.
GeometryData readAtb(const std::string& text)
{
    std::istringstream in(text);
    GeometryData data;
    GeometryDataControlFileATB::parse(in, "aTangent", data);
    return data;
}

} // namespace

TEST(TangentFileName, FollowsTheModelName)
{
    enterScratchFolder();
    struct Case {
        const char* model;
        const char* tangents;
        const char* log;
    } cases[] = {
        {"Wormhole.obj", "WormholeTangents.atb", ""},
        {"a.b.obj", "a.bTangents.atb", ""},
        {"a..b.obj", "a.bTangents.atb", ""},
        {"Rocket.OBJ", "", "objFileName does not end with .obj :-("},
        {"Rocket", "", "objFileName does not end with .obj :-("},
        {".obj", "objTangents.atb", "objFileName has nothing in front of .obj"},
    };
    // An empty log text is found at position 0 of any output, so those cases only check the name.
    for (const Case& c : cases) {
        CapturedStdout out;
        EXPECT_EQ(Tangentcreator::the()->getTangentFileName(c.model), c.tangents) << c.model;
        EXPECT_NE(out.text().find(c.log), std::string::npos) << c.model << ": " << out.text();
    }
}

TEST(TangentFile, WritesOneValueLinePerFaceAndFaceLinesThatReferToIt)
{
    enterScratchFolder();
    writeFile("Geometry/Mixed.obj", kTriangleThenQuad);
    // The same call returns the name and writes the file. The triangle's face line uses value 1
    // three times, and the quad's uses value 2 for its four vertices.
    ASSERT_EQ(Tangentcreator::the()->getTangentFileName("Mixed.obj"), "MixedTangents.atb");
    // Triangle: u runs along +x. Quad: u runs along +z.
    EXPECT_EQ(readFile("Geometry/MixedTangents.atb"), "a 1 0 0\n"
                                                      "a 0 0 1\n"
                                                      "\n"
                                                      "f  1 1 1\n"
                                                      "f  2 2 2 2\n");
    // The face list is emptied once the file is written.
    EXPECT_TRUE(Tangentcreator::the()->faces().empty());
}

TEST(TangentFile, FlatTextureGivesTheStandInTangent)
{
    enterScratchFolder();
    // All three vertices share one texture coordinate, so u does not vary over the face and the
    // value becomes 1 1 1.
    writeFile("Geometry/Flat.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nf 1/1 2/1 3/1\n");
    Tangentcreator::the()->getTangentFileName("Flat.obj");
    EXPECT_EQ(readFile("Geometry/FlatTangents.atb"), "a 1 1 1\n\nf  1 1 1\n");
}

TEST(TangentFile, ReadsAnUnterminatedLastLineAndCountsPositionsWithoutNormals)
{
    enterScratchFolder();
    // Normal lines between the positions must not shift the position numbers.
    writeFile("Geometry/Tail.obj", "v 0 0 0\nvn 0 0 1\nv 0 1 0\nvn 0 0 1\nv 0 0 2\nvt 0 0\nvt 0 1\nvt 1 0\n"
                                   "f 1/1 2/2 3/3");
    Tangentcreator::the()->getTangentFileName("Tail.obj");
    // u grows towards position 3, which lies along +z.
    EXPECT_EQ(readFile("Geometry/TailTangents.atb"), "a 0 0 1\n\nf  1 1 1\n");
}

TEST(TangentFile, IsReusedWhileCurrentAndRebuiltWhenOlderThanTheModel)
{
    enterScratchFolder();
    writeFile("Geometry/M.obj", kTriangleThenQuad);
    // A hand-made tangent file shows whether the file gets rewritten.
    writeFile("Geometry/MTangents.atb", "a 9 9 9\n\nf  1 1 1\n");
    setModificationTime("Geometry/M.obj", 1000);
    setModificationTime("Geometry/MTangents.atb", 2000);
    // The tangent file's later time, 2000 against the model's 1000, keeps it untouched.
    Tangentcreator::the()->getTangentFileName("M.obj");
    EXPECT_EQ(readFile("Geometry/MTangents.atb"), "a 9 9 9\n\nf  1 1 1\n");

    setModificationTime("Geometry/M.obj", 3000);
    Tangentcreator::the()->getTangentFileName("M.obj");
    // Once the model is newer, the file is rebuilt. Its first 16 characters are the two value
    // lines, 8 characters each.
    EXPECT_EQ(readFile("Geometry/MTangents.atb").substr(0, 16), "a 1 0 0\na 0 0 1\n");
}

TEST(TangentFile, AMissingModelLeavesNoTangentFile)
{
    enterScratchFolder();
    CapturedStdout out;
    // The name comes back even for a missing model. The log gives the path under Geometry/, and no
    // file is written.
    EXPECT_EQ(Tangentcreator::the()->getTangentFileName("Missing.obj"), "MissingTangents.atb");
    EXPECT_FALSE(fileExists("Geometry/MissingTangents.atb"));
    EXPECT_NE(out.text().find("Geometry/Missing.obj"), std::string::npos) << out.text();

    // Once the model appears, the tangent file is written.
    writeFile("Geometry/Missing.obj", kTriangleThenQuad);
    Tangentcreator::the()->getTangentFileName("Missing.obj");
    EXPECT_TRUE(fileExists("Geometry/MissingTangents.atb"));
}

TEST(AtbReader, FansPolygonsLikeTheObjReader)
{
    enterScratchFolder();
    writeFile("Geometry/Mixed.obj", kTriangleThenQuad);
    const std::string atbName = Tangentcreator::the()->getTangentFileName("Mixed.obj");

    GeometryDataControlFileATB reader(atbName);
    // The attribute name is "a" followed by the tangent file's stem.
    EXPECT_EQ(reader.getAttributeName(), "aMixedTangents");
    auto tangents = reader.create();
    ASSERT_TRUE(tangents);
    ASSERT_EQ(tangents->getAttributes().size(), 1u);
    EXPECT_EQ(tangents->getAttributes()[0].components, 3);
    EXPECT_EQ(tangents->getAttributes()[0].type, static_cast<GLenum>(GL_FLOAT));
    // Three floats of 4 bytes per vertex give the 12-byte stride.
    EXPECT_EQ(tangents->getStrideSize(), 12u);
    // The triangle gives 3 vertices and the fanned quad gives 2 triangles of 3, so 9 in all. This
    // is the same count the OBJ reader makes from the model.
    ASSERT_EQ(tangents->getVertexCount(), 9u);

    GeometryData model;
    ASSERT_TRUE(Kit::OpenGL::GeometryDataControlFileOBJ::parse(readFile("Geometry/Mixed.obj"), "Mixed.obj", model));
    EXPECT_EQ(model.getVertexCount(), tangents->getVertexCount());

    const std::vector<float>& t = tangents->getData();
    for (int v = 0; v < 9; ++v) {
        // The first three vertices come from the triangle, the other six from the quad.
        const glm::vec3 expected = v < 3 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        EXPECT_EQ(glm::vec3(t[3 * v], t[3 * v + 1], t[3 * v + 2]), expected) << "vertex " << v;
    }
}

TEST(AtbReader, FanOrderIsFirstPreviousCurrent)
{
    // With one float per value line, the pentagon 1 2 3 4 5 fans into (1, 2, 3), (1, 3, 4) and (1,
    // 4, 5).
    const GeometryData data = readAtb("a 1\na 2\na 3\na 4\na 5\n\nf 1 2 3 4 5\n");
    EXPECT_EQ(data.getData(), (std::vector<float>{1, 2, 3, 1, 3, 4, 1, 4, 5}));
}

TEST(AtbReader, ReportsDamagedLinesAndGoesOn)
{
    CapturedStdout out;
    const GeometryData data = readAtb("a 1 2\n"
                                      "a 3\n"          // wrong word count: zeros, format warning
                                      "a x 4\n"        // bad number
                                      "\n"
                                      "f 1 2\n"        // too few indices: nothing appended
                                      "f 1 2 3\n"
                                      "a 7 7\n"        // value rows after the faces are ignored
                                      "f 0 9 1\n");    // 0 is the zero row, 9 does not exist
    // Face 1 2 3 reads row (1, 2), then (0, 0) from the short line, then (0, 4) from the bad
    // number. Face 0 9 1 gives two zero rows and then row 1, which is (1, 2).
    EXPECT_EQ(data.getData(), (std::vector<float>{1, 2, 0, 0, 0, 4, 0, 0, 0, 0, 1, 2}));
    const std::string log = out.text();
    EXPECT_NE(log.find("Format of line 1 is wrong!"), std::string::npos) << log;
    EXPECT_NE(log.find("Element in line 2 is wrong!"), std::string::npos) << log;
    EXPECT_NE(log.find("Format of line 4 is wrong!"), std::string::npos) << log;
    EXPECT_NE(log.find("Element in line 7 is wrong!"), std::string::npos) << log;
    EXPECT_EQ(log.find("line 5 is wrong"), std::string::npos) << log;
}

TEST(AtbReader, EdgeShapes)
{
    // The value line alone sets three components, and with no face line there is no data.
    const GeometryData noFaces = readAtb("a 1 2 3\n\n");
    EXPECT_EQ(noFaces.getAttributes()[0].components, 3);
    EXPECT_TRUE(noFaces.getData().empty());

    // With no value line before it, the components stay 0 and the face adds nothing.
    const GeometryData faceFirst = readAtb("f 1 2 3\n");
    EXPECT_EQ(faceFirst.getAttributes()[0].components, 0);
    EXPECT_TRUE(faceFirst.getData().empty());
}

TEST(AtbReader, MissingFileFailsWithItsPath)
{
    enterScratchFolder();
    CapturedStdout out;
    GeometryDataControlFileATB reader("NothingTangents.atb");
    EXPECT_FALSE(reader.create());
    // The reader looks under Geometry/, and when create fails the log reports the full path.
    EXPECT_NE(out.text().find("Failed to open file: Geometry/NothingTangents.atb"), std::string::npos);
}

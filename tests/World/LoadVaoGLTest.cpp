// A model with its tangents as one vertex array: a tangent file that does not
// hold one tangent per vertex of its model is made again, and never bound.
#include "GLTestEnvironment.h"
#include "WorldObjectsTestSupport.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "World/LoadVao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace WorldObjectsTest;

namespace {

// A triangle with texture u along +x, then a quad with texture u along +z:
// nine vertices once the quad is split into two triangles.
const char* kTriangleAndQuad = "v 0 0 0\n"
                               "v 1 0 0\n"
                               "v 0 1 0\n"
                               "v 0 0 1\n"
                               "vt 0 0\n"
                               "vt 1 0\n"
                               "vt 0 1\n"
                               "f 1/1 2/2 3/3\n"
                               "f 1/1 4/2 3/3 3/3\n";
// Its tangent file as the game writes it.
const char* kTangentsOfTriangleAndQuad = "a 1 0 0\n"
                                         "a 0 0 1\n"
                                         "\n"
                                         "f  1 1 1\n"
                                         "f  2 2 2 2\n";

class LoadVaoGL : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Kit::init()); }
    void SetUp() override
    {
        mPrevious = fs::current_path();
        ASSERT_FALSE(enterScratchFolder().empty());
    }
    void TearDown() override { fs::current_path(mPrevious); }

    fs::path mPrevious;
};

// Each attribute of the vertex array by name, with the number of vertices its
// buffer holds.
std::map<std::string, GLsizei> bufferElements(const Kit::OpenGL::VertexArrayObject& vao)
{
    std::map<std::string, GLsizei> elements;
    for (const auto& attribute : vao.getAttributes())
        elements[attribute.arrayBuffer->getAttributes()[attribute.attributeIndex].name] =
            attribute.arrayBuffer->getElements();
    return elements;
}

} // namespace

TEST_F(LoadVaoGL, ATangentFileThatDoesNotFitItsModelIsMadeAgain)
{
    struct Case {
        const char* what;
        std::string tangents;
        bool rebuilt;
    };
    const Case cases[] = {
        {"one face short", "a 1 0 0\n\nf  1 1 1\n", true},
        {"one face too many", "a 1 0 0\na 0 0 1\na 0 1 0\n\nf  1 1 1\nf  2 2 2 2\nf  3 3 3\n", true},
        {"no faces", "a 1 0 0\n", true},
        {"fits", "a 0 1 0\na 0 1 0\n\nf  1 1 1\nf  2 2 2 2\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A model name of its own: the kit keeps every buffer it loaded by name.
        const std::string name = "Model" + std::to_string(++n);
        writeFile("Geometry/" + name + ".obj", kTriangleAndQuad);
        writeFile("Geometry/" + name + "Tangents.atb", c.tangents);
        setModificationTime("Geometry/" + name + ".obj", 1000000000);

        CapturedStdout log;
        const auto vao = loadVao((name + ".obj").c_str(), nullptr);
        ASSERT_TRUE(vao) << log.text();
        EXPECT_EQ(bufferElements(*vao),
                  (std::map<std::string, GLsizei>{{"aPosition", 9}, {"aTexCoord", 9}, {"aTangent", 9}}));
        EXPECT_EQ(vao->getElements(), 9);
        EXPECT_EQ(readFile("Geometry/" + name + "Tangents.atb"),
                  c.rebuilt ? kTangentsOfTriangleAndQuad : c.tangents);
        EXPECT_EQ(log.count(name + "Tangents.atb"), c.rebuilt ? 1 : 0) << log.text();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The tangent writer takes triangles and quads only, the model loader every
// polygon: a model with a pentagon never gets a tangent file that fits, and is
// refused rather than drawn with too few tangents.
TEST_F(LoadVaoGL, AModelWhoseTangentsCannotBeMadeToFitIsRefused)
{
    writeFile("Geometry/Pentagon.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0.5 2 0\nv 0 1 0\n"
                                       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0.5 1\nvt 0 1\n"
                                       "f 1/1 2/2 3/3\n"
                                       "f 1/1 2/2 3/3 4/4 5/5\n");
    CapturedStdout log;
    EXPECT_EQ(loadVao("Pentagon.obj", nullptr), nullptr);
    EXPECT_EQ(loadVao("Pentagon.obj", nullptr), nullptr) << "another entity type of the same model";
    EXPECT_EQ(log.count("Error:   loadVao: PentagonTangents.atb could not be made to hold one tangent for each "
                        "of the 12 vertices of Pentagon.obj"),
              1)
        << log.text();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

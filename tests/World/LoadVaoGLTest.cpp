// A model with its tangents as one vertex array: a tangent file that does not
// hold one tangent per vertex of its model is made again, and never bound;
// tangents whose file cannot be written are kept in memory.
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
#include <vector>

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

// The tangent of every vertex, as the buffer holding it has them.
std::vector<glm::vec3> tangentsOf(const Kit::OpenGL::VertexArrayObject& vao)
{
    for (const auto& attribute : vao.getAttributes()) {
        const Kit::OpenGL::ArrayBuffer& buffer = *attribute.arrayBuffer;
        if (buffer.getAttributes()[attribute.attributeIndex].name != "aTangent")
            continue;
        std::vector<glm::vec3> tangents(std::size_t(buffer.getElements()));
        if (buffer.getStride() != GLsizei(sizeof(glm::vec3)))
            return {};
        buffer.bind();
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(tangents.size() * sizeof(glm::vec3)), tangents.data());
        return tangents;
    }
    return {};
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

// A data folder installed for all users cannot be written: the tangents are
// made in memory, the model is drawn as from a writable folder, and the
// folder's state is said once for all models. A folder's permissions do not
// stop root (as CI runs), so each tangent file's temporary name is taken by a
// folder as well: its writing fails for any user.
TEST_F(LoadVaoGL, TangentsThatCannotBeWrittenAreKeptInMemory)
{
    struct Case {
        const char* what;
        const char* tangents; // the tangent file there, or null
        std::time_t written;  // its time; the model's is 1000000000
    };
    const Case cases[] = {
        {"no tangent file", nullptr, 0},
        {"no tangent file, another model", nullptr, 0},
        {"one that does not fit", "a 1 0 0\n\nf  1 1 1\n", 1000000100},
        {"one older than its model", "a 0 1 0\na 0 1 0\n\nf  1 1 1\nf  2 2 2 2\n", 999999900},
    };
    const std::vector<glm::vec3> expected = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1},
                                             {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "ReadOnly" + std::to_string(++n);
        writeFile("Geometry/" + name + ".obj", kTriangleAndQuad);
        setModificationTime("Geometry/" + name + ".obj", 1000000000);
        if (c.tangents) {
            writeFile("Geometry/" + name + "Tangents.atb", c.tangents);
            setModificationTime("Geometry/" + name + "Tangents.atb", c.written);
        }
        ASSERT_TRUE(fs::create_directory("Geometry/" + name + "Tangents.atb.tmp"));
    }
    fs::permissions("Geometry", fs::perms::owner_read | fs::perms::owner_exec);

    CapturedStdout log;
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "ReadOnly" + std::to_string(++n);
        for (int user = 0; user < 2; ++user) { // two entity types of one model
            const auto vao = loadVao((name + ".obj").c_str(), nullptr);
            ASSERT_TRUE(vao) << log.text();
            EXPECT_EQ(bufferElements(*vao),
                      (std::map<std::string, GLsizei>{{"aPosition", 9}, {"aTexCoord", 9}, {"aTangent", 9}}));
            EXPECT_EQ(tangentsOf(*vao), expected);
        }
        EXPECT_EQ(readFile("Geometry/" + name + "Tangents.atb"), c.tangents ? c.tangents : "");
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    fs::permissions("Geometry", fs::perms::owner_all);

    // The folder's state is said; the rest goes to the debug output.
    EXPECT_EQ(log.count("Error:   Tangentcreator: could not write Geometry/ReadOnly1Tangents.atb; the geometry "
                        "folder is not writable, so the tangents of the models are kept in memory"),
              1)
        << log.text();
    EXPECT_EQ(log.count("Error:"), 1) << log.text();
    EXPECT_EQ(log.count("not drawn"), 0) << log.text();
}

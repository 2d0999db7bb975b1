/*
 * Checks vertex arrays built from interleaved buffers, index buffers and model files, by drawing
 * into small render targets and reading pixels back. Each test builds buffers through the control
 * builders, wraps them in a vertex array that maps attribute names to locations, and links a
 * program bound to those same locations. render() is checked to restore whatever vertex array was
 * bound before, while bind() and draw() leave theirs bound. Model files go through file loaders
 * and the resource managers, which return a cached object for a repeated request and null plus log
 * lines for bad input. Uniform buffer binding is covered at the end.
 */
#include "KitGLFixture.h"

#include "Kit/OpenGL/ArrayBufferControl.h"
#include "Kit/OpenGL/ArrayBufferControlFile.h"
#include "Kit/OpenGL/ElementArrayBuffer.h"
#include "Kit/OpenGL/UniformBuffer.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControl.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"

using namespace Kit::OpenGL;
using namespace KitTest;
using TestSupport::near;
using TestSupport::readPixel;

namespace {

class KitVertexArray : public KitGL
{
};

// Position (vec2) and colour (vec3) per vertex; the colour reaches the pixel.
GLuint colourProgram(GLint positionLocation, GLint colourLocation)
{
    GLuint program = TestSupport::buildProgram("#version 150\n"
                                               "in vec2 aPosition;\n"
                                               "in vec3 aColor;\n"
                                               "out vec3 vColor;\n"
                                               "void main() { vColor = aColor; gl_Position = vec4(aPosition, 0, 1); }\n",
                                               "#version 150\n"
                                               "in vec3 vColor;\n"
                                               "out vec4 oColor;\n"
                                               "void main() { oColor = vec4(vColor, 1.0); }\n");
    // Attribute bindings only take effect at the next link, which is why the program is linked
    // again here.
    glBindAttribLocation(program, GLuint(positionLocation), "aPosition");
    glBindAttribLocation(program, GLuint(colourLocation), "aColor");
    glLinkProgram(program);
    return program;
}

std::shared_ptr<ArrayBuffer> quadCorners()
{
    // Four corners of the viewport, red, green, blue and white.
    static const float vertices[] = {-1, -1, 1, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 0, 1, -1, 1, 1, 1, 1};
    return ArrayBufferControl()
        .attribute("aPosition", GL_FLOAT, 2)
        .attribute("aColor", GL_FLOAT, 3)
        .data(vertices, sizeof vertices)
        .create();
}

} // namespace

TEST_F(KitVertexArray, DrawsArraysOrElementsAndRebindsThePreviousArray)
{
    std::shared_ptr<ArrayBuffer> corners = quadCorners();
    // Five floats of four bytes give a stride of 20. Four vertices of 20 bytes give 80 bytes.
    EXPECT_EQ(corners->getStride(), 20);
    EXPECT_EQ(corners->getElements(), 4);
    EXPECT_EQ(corners->getSize(), 80);

    auto indices = std::make_shared<ElementArrayBuffer>();
    const GLuint quad[] = {0, 1, 2, 0, 2, 3};
    indices->setData(sizeof quad, quad);
    // Six indices make two triangles, 0-1-2 and 0-2-3, covering the same quad as the fan.
    EXPECT_EQ(indices->getElements(), 6);

    auto locations = std::make_shared<LocationMappings>();
    // Locations 3 and 6 instead of 0 and 1 mean the pictures come out right only if the vertex
    // array honours this table.
    locations->setLocation("aPosition", 3);
    locations->setLocation("aColor", 6);
    std::shared_ptr<VertexArrayObject> strip =
        VertexArrayObjectControl(GL_TRIANGLE_FAN).arrayBuffer(corners).attributeLocations(locations).create();
    std::shared_ptr<VertexArrayObject> indexed = VertexArrayObjectControl(GL_TRIANGLES)
                                                     .arrayBuffer(corners)
                                                     .elementArrayBuffer(indices)
                                                     .attributeLocations(locations)
                                                     .create();
    // Without an index buffer the count is the vertex count. With one it is the index count.
    EXPECT_EQ(strip->getElements(), 4);
    EXPECT_EQ(indexed->getElements(), 6);
    EXPECT_EQ(indexed->getAttributeLocations()->getLocation("aColor"), 6);
    ASSERT_EQ(indexed->getArrayBuffers().size(), 1u);

    GLuint program = colourProgram(3, 6);
    GLuint other = 0;
    // A separate vertex array is bound first, so the check after render() can tell that the
    // previous binding was put back.
    glGenVertexArrays(1, &other);
    for (const auto& vao : {strip, indexed}) {
        // A new target each pass gives every vertex array a cleared image of its own.
        TestSupport::RenderTarget target(8, 8);
        target.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(other);
        vao->render();
        GLint bound = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), other);
        // Corner pixels take their colour from the nearest vertex. Interpolation at pixel centres
        // shifts it slightly, hence the tolerance of 40.
        EXPECT_TRUE(near(readPixel(0, 0), {255, 0, 0, 255}, 40));
        EXPECT_TRUE(near(readPixel(7, 0), {0, 255, 0, 255}, 40));
        EXPECT_TRUE(near(readPixel(7, 7), {0, 0, 255, 255}, 40));
        EXPECT_TRUE(near(readPixel(0, 7), {255, 255, 255, 255}, 40));

        // bind() and draw() leave the array bound.
        glClear(GL_COLOR_BUFFER_BIT);
        // Unlike render(), this pair leaves the vertex array's own binding in place, as checked
        // below.
        vao->bind();
        vao->draw();
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), vao->getObjectName());
        EXPECT_TRUE(near(readPixel(7, 7), {0, 0, 255, 255}, 40));
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &other);
    glDeleteProgram(program);
}

TEST_F(KitVertexArray, IntegerAttributesReachTheShaderAsIntegers)
{
    struct Record {
        float position[2];
        GLint seed;
    };
    // One oversized triangle covers the whole clip square, so pixel (0, 0) is always drawn.
    const Record records[] = {{{-1, -1}, 200}, {{3, -1}, 200}, {{-1, 3}, 200}};
    auto buffer = ArrayBufferControl()
                      .usage(GL_DYNAMIC_DRAW)
                      .attribute("aPosition", GL_FLOAT, 2)
                      .attribute("aRandomSeed", GL_INT, 1, false, true)
                      .data(records, sizeof records)
                      .create();
    EXPECT_EQ(buffer->getUsage(), GLenum(GL_DYNAMIC_DRAW));
    // Two floats and an int give a 12-byte stride.
    EXPECT_EQ(buffer->getStride(), GLsizei(sizeof(Record)));
    auto vao = VertexArrayObjectControl().arrayBuffer(buffer).create();
    GLuint program = TestSupport::buildProgram("#version 150\n"
                                               "in vec2 aPosition;\n"
                                               "in int aRandomSeed;\n"
                                               "flat out int vSeed;\n"
                                               "void main() { vSeed = aRandomSeed; gl_Position = vec4(aPosition, 0, 1); }\n",
                                               "#version 150\n"
                                               "flat in int vSeed;\n"
                                               "out vec4 oColor;\n"
                                               "void main() { oColor = vec4(float(vSeed) / 255.0, 0, 0, 1); }\n");
    // The vertex array gets no location table, so these bindings must match the locations it
    // assigns by default.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aRandomSeed");
    glLinkProgram(program);
    TestSupport::RenderTarget target(2, 2);
    target.bind();
    glUseProgram(program);
    vao->render();
    // A seed of 200 divided by 255 writes back as a red byte of 200. The tight tolerance checks
    // that the value arrived unchanged as an integer.
    EXPECT_TRUE(near(readPixel(0, 0), {200, 0, 0, 255}, 1));
    glDeleteProgram(program);
}

TEST_F(KitVertexArray, ModelFilesBecomeVertexArraysThroughTheirLoader)
{
    // A quad over the viewport as two faces, one of them a polygon fan.
    writeFile("Geometry/quad.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                   "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                   "f 1/1 2/2 3/3 4/4\n");
    auto manager = Kit::Resource::FileManager<VertexArrayObject>::the();
    std::shared_ptr<VertexArrayObject> quad = manager->get(VertexArrayObjectControlFile("quad.obj"));
    ASSERT_TRUE(quad);
    // A second request for the same file returns the cached object, not a new load.
    EXPECT_EQ(manager->get(VertexArrayObjectControlFile("quad.obj")), quad);
    EXPECT_EQ(quad->getElements(), 6);
    std::shared_ptr<LocationMappings> locations = quad->getAttributeLocations();
    EXPECT_EQ(locations->getLocation("aPosition"), 0);
    EXPECT_EQ(locations->getLocation("aTexCoord"), 2);

    GLuint program = TestSupport::buildProgram("#version 150\n"
                                               "in vec3 aPosition;\n"
                                               "in vec2 aTexCoord;\n"
                                               "out vec2 vTexCoord;\n"
                                               "void main() { vTexCoord = aTexCoord; gl_Position = vec4(aPosition, 1); }\n",
                                               "#version 150\n"
                                               "in vec2 vTexCoord;\n"
                                               "out vec4 oColor;\n"
                                               "void main() { oColor = vec4(vTexCoord, 1, 1); }\n");
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 2, "aTexCoord");
    glLinkProgram(program);
    TestSupport::RenderTarget target(4, 4);
    target.bind();
    // Clearing to alpha 0 means the alpha of 255 read below proves the quad covered those pixels.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    quad->render();
    // On a 4 × 4 target the pixel centres sit at texture coordinates 0.125 and 0.875. So 0.125 ×
    // 255 ≈ 32 at (0, 0) and 0.875 × 255 ≈ 223 at (3, 3), with blue and alpha fixed at 255.
    EXPECT_TRUE(near(readPixel(0, 0), {32, 32, 255, 255}, 2));
    EXPECT_TRUE(near(readPixel(3, 3), {223, 223, 255, 255}, 2));
    glDeleteProgram(program);

    // A table moves the attributes to the program's locations.
    auto table = std::make_shared<LocationMappings>();
    table->setLocation("aTexCoord", 0);
    // Built directly, not through the manager, so this table-driven object does not share the
    // cache entry made above.
    std::shared_ptr<VertexArrayObject> moved = VertexArrayObjectControlFile("quad.obj").attributeLocations(table).create();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->getAttributeLocations()->getLocation("aTexCoord"), 0);
    // aPosition has to move off location 0 once aTexCoord claims it.
    EXPECT_NE(moved->getAttributeLocations()->getLocation("aPosition"), 0);
}

TEST_F(KitVertexArray, ArrayBuffersFromFilesCanRenameTheirFirstAttribute)
{
    writeFile("Geometry/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::shared_ptr<ArrayBuffer> plain = ArrayBufferControlFile("tri.obj").create();
    // Only the first attribute's name changes. The vertex data, three vertices, stays the same.
    std::shared_ptr<ArrayBuffer> renamed = ArrayBufferControlFile("tri.obj").firstAttributeName("aTangent").create();
    ASSERT_TRUE(plain);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(plain->getAttributes().front().name, "aPosition");
    EXPECT_EQ(renamed->getAttributes().front().name, "aTangent");
    EXPECT_EQ(renamed->getElements(), 3);

    // Two buffers in one vertex array, as a model with its tangent stream.
    auto vao = std::make_shared<VertexArrayObject>(GL_TRIANGLES);
    vao->attachAllAttributes(plain);
    vao->attachAllAttributes(renamed);
    EXPECT_EQ(vao->getArrayBuffers().size(), 2u);
    // With no table, the attached attributes are numbered in the order their buffers are attached,
    // so the renamed buffer's attribute comes after plain's at 1.
    EXPECT_EQ(vao->getAttributeLocations()->getLocation("aTangent"), 1);
    EXPECT_EQ(vao->getElements(), 3);
}

TEST_F(KitVertexArray, BrokenOrMissingModelsGiveANullResourceAndNameTheFile)
{
    writeFile("Geometry/badindex.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
    writeFile("Geometry/model.xyz", "v 0 0 0\n");
    struct Case {
        const char* file;
        const char* line;
    };
    // Each case pairs a file with text its log must contain: a bad index with its file and line, a
    // missing file by path, and an extension with no loader.
    for (const Case& c : {Case{"badindex.obj", "Geometry/badindex.obj:4"}, Case{"missing.obj", "Geometry/missing.obj"},
                          Case{"model.xyz", "No geometry loader for the file model.xyz"}}) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        // Both the vertex array manager and the array buffer manager must return null for the same
        // bad file.
        EXPECT_FALSE(Kit::Resource::FileManager<VertexArrayObject>::the()->get(VertexArrayObjectControlFile(c.file)));
        EXPECT_FALSE(Kit::Resource::FileManager<ArrayBuffer>::the()->get(ArrayBufferControlFile(c.file)));
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        // Besides the loader's own message, the manager logs a generic failure naming the file.
        EXPECT_TRUE(log.contains(std::string("FileManager::getResource: Resource could not be loaded: ") + c.file));
    }
}

TEST_F(KitVertexArray, UniformBufferIsBoundToItsPoint)
{
    auto buffer = std::make_shared<UniformBuffer>();
    // 192 bytes are allocated with no initial data. No usage is passed, so the buffer keeps
    // GL_STREAM_DRAW, as checked below.
    buffer->setData(192, nullptr);
    buffer->bindBufferBase(0);
    EXPECT_EQ(buffer->getSize(), 192);
    EXPECT_EQ(buffer->getUsage(), GLenum(GL_STREAM_DRAW));
    GLint bound = 0;
    // Reads the indexed binding at point 0 to confirm bindBufferBase attached this buffer there.
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(GLuint(bound), buffer->getObjectName());
}

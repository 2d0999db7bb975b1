/*
 * Hot-reload tests: resources fetched through the resource managers are watched by
 * Kit::reloadChangedFiles, which rebuilds a resource when its file's modification time changes.
 * Each test checks that the rebuilt shader program, texture or vertex array stays the same object,
 * with the same GL name or locations. Each also checks that a broken file is logged once while the
 * last good content stays in use. Modification times are set by hand so each rewrite counts as a
 * change.
 */
#include "KitGLFixture.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"

using namespace Kit::OpenGL;
using namespace KitTest;
using TestSupport::near;
using TestSupport::readPixel;

namespace {

class KitHotReload : public KitGL
{
};

// The colour argument is spliced into a vec4 constructor; oColor is scaled by uBrightness and
// oFirst always writes zero.
void writeFragment(const std::string& path, const std::string& colour)
{
    KitGL::writeFile(path, "#version 150\n"
                           "uniform float uBrightness;\n"
                           "out vec4 oFirst;\n"
                           "out vec4 oColor;\n"
                           "void main() { oFirst = vec4(0.0); oColor = vec4(" + colour + ") * uBrightness; }\n");
}

} // namespace

TEST_F(KitHotReload, ATouchedShaderIsRebuiltInPlaceWithItsLocations)
{
    writeFile("Shader/Live.vsh", "#version 150\n"
                                 "in vec2 aCorner;\n"
                                 "void main() { gl_Position = vec4(aCorner, 0.0, 1.0); }\n");
    writeFragment("Shader/Live.fsh", "1.0, 0.0, 0.0, 1.0");
    // A starting time of 0 makes the later time 10 a detectable change.
    setModificationTime("Shader/Live.fsh", 0);

    auto attributes = std::make_shared<LocationMappings>();
    attributes->setLocation("aCorner", 0);
    // Fetched through the manager so that reloadChangedFiles knows about it; the attribute table
    // pins aCorner to location 0.
    std::shared_ptr<ShaderProgram> program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles("Live").attributeLocations(attributes));
    ASSERT_TRUE(program);
    auto outputs = std::make_shared<LocationMappings>();
    // oColor takes location 0, the colour the pixel checks read; oFirst goes to 1.
    outputs->setLocation("oColor", 0);
    outputs->setLocation("oFirst", 1);
    ASSERT_TRUE(program->setFragmentDataLocations(outputs));
    auto brightness = std::make_shared<Uniform1f>(1.0f);
    // The uniform is held as a shared object, so a later setValue changes the drawing without a
    // rebuild.
    auto object = ShaderProgramObjectControl(program).uniform("uBrightness", brightness).create();

    TestSupport::RenderTarget target(2, 2);
    auto draw = [&] {
        target.bind();
        object->use();
        drawFullscreen();
        return readPixel(0, 0);
    };
    EXPECT_TRUE(near(draw(), {255, 0, 0, 255}));

    // Nothing changed: nothing happens.
    {
        LogCapture log;
        Kit::reloadChangedFiles();
        // No file changed, so nothing about this program is logged.
        EXPECT_FALSE(log.contains("Live")) << log.text();
    }

    writeFragment("Shader/Live.fsh", "0.0, 1.0, 0.0, 1.0");
    setModificationTime("Shader/Live.fsh", 10);
    Kit::reloadChangedFiles();
    // The manager still hands out the same program object, and the locations set before the reload
    // survive it.
    EXPECT_EQ(Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(ShaderProgramControlFiles("Live")), program);
    EXPECT_EQ(program->getFragmentDataLocation("oColor"), 0);
    EXPECT_EQ(program->getAttributeLocation("aCorner"), 0);
    EXPECT_TRUE(near(draw(), {0, 255, 0, 255}));

    // A broken version is reported once and the last good program stays.
    writeFile("Shader/Live.fsh", "#version 150\nvoid main() { this does not compile }\n");
    setModificationTime("Shader/Live.fsh", 20);
    {
        LogCapture log;
        Kit::reloadChangedFiles();
        Kit::reloadChangedFiles();
        EXPECT_TRUE(log.contains("Shader Shader/Live.fsh does not compile")) << log.text();
        EXPECT_TRUE(log.contains("Shader program Live could not be reloaded")) << log.text();
        // Called twice above, yet find equalling rfind shows the failure message appears only
        // once.
        EXPECT_EQ(log.text().find("Live could not be reloaded"), log.text().rfind("Live could not be reloaded"));
    }
    brightness->setValue(0.5f);
    // The last good green program still runs; brightness 0.5 gives 255 · 0.5 ≈ 128 for green and
    // alpha, within a tolerance of 1.
    EXPECT_TRUE(near(draw(), {0, 128, 0, 128}, 1));
}

TEST_F(KitHotReload, ATouchedTextureIsReloadedIntoTheSameObject)
{
    writePng("Texture/live.png", {{Qt::red, Qt::red}, {Qt::red, Qt::red}});
    setModificationTime("Texture/live.png", 0);
    std::shared_ptr<Texture> texture =
        Kit::Resource::FileManager<Texture>::the()->get(TextureControlFile("live.png").minFilter(GL_NEAREST));
    ASSERT_TRUE(texture);
    const GLuint name = texture->getObjectName();

    GLuint program = TestSupport::buildProgram(kFullscreenVertexShader,
                                               "#version 150\n"
                                               "uniform sampler2D uTexture;\n"
                                               "out vec4 oColor;\n"
                                               "void main() { oColor = texelFetch(uTexture, ivec2(0), 0); }\n");
    // glBindAttribLocation only takes effect at link time, hence the relink.
    glBindAttribLocation(program, 0, "aPosition");
    glLinkProgram(program);
    TestSupport::RenderTarget target(1, 1);
    auto draw = [&] {
        target.bind();
        glUseProgram(program);
        texture->bind(0);
        drawFullscreen();
        return readPixel(0, 0);
    };
    EXPECT_TRUE(near(draw(), {255, 0, 0, 255}));

    // Another picture of another size.
    writePng("Texture/live.png", {{Qt::green, Qt::green, Qt::green}, {Qt::blue, Qt::blue, Qt::blue},
                                  {Qt::blue, Qt::blue, Qt::blue}});
    setModificationTime("Texture/live.png", 10);
    Kit::reloadChangedFiles();
    // The GL object name stays the same, but the size follows the new picture.
    EXPECT_EQ(texture->getObjectName(), name);
    EXPECT_EQ(texture->getWidth(), 3);
    EXPECT_EQ(texture->getHeight(), 3);
    EXPECT_TRUE(near(draw(), {0, 0, 255, 255}));

    // A half-written file keeps the last good picture and is reported once.
    std::string png = readFile("Texture/live.png");
    // Cutting the file in half makes the image fail to decode.
    writeFile("Texture/live.png", png.substr(0, png.size() / 2));
    setModificationTime("Texture/live.png", 20);
    {
        LogCapture log;
        Kit::reloadChangedFiles();
        Kit::reloadChangedFiles();
        EXPECT_TRUE(log.contains("Loading image Texture/live.png has failed!")) << log.text();
        // As with the shader, two reload calls yield a single failure message.
        EXPECT_EQ(log.text().find("live.png has failed"), log.text().rfind("live.png has failed"));
    }
    EXPECT_TRUE(near(draw(), {0, 0, 255, 255}));
    // This program was built by the test itself, so it is deleted by hand.
    glDeleteProgram(program);
}

TEST_F(KitHotReload, ATouchedModelIsReloadedIntoTheSameVertexArray)
{
    writeFile("Geometry/live.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nf 1 2 3\n");
    setModificationTime("Geometry/live.obj", 0);
    auto table = std::make_shared<LocationMappings>();
    // Location 4 is chosen so the check after the reload shows the table was kept.
    table->setLocation("aPosition", 4);
    std::shared_ptr<VertexArrayObject> vao =
        Kit::Resource::FileManager<VertexArrayObject>::the()->get(VertexArrayObjectControlFile("live.obj").attributeLocations(table));
    ASSERT_TRUE(vao);
    EXPECT_EQ(vao->getElements(), 3);

    // The four-vertex face becomes two triangles, giving 6 elements instead of 3.
    writeFile("Geometry/live.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n");
    setModificationTime("Geometry/live.obj", 10);
    Kit::reloadChangedFiles();
    EXPECT_EQ(vao->getElements(), 6);
    EXPECT_EQ(vao->getAttributeLocations()->getLocation("aPosition"), 4);

    // The face refers to vertices 2 and 3, which do not exist; the failure is logged with the path
    // and the old 6 elements stay.
    writeFile("Geometry/live.obj", "v 0 0 0\nf 1 2 3\n");
    setModificationTime("Geometry/live.obj", 20);
    LogCapture log;
    Kit::reloadChangedFiles();
    EXPECT_TRUE(log.contains("Geometry/live.obj")) << log.text();
    EXPECT_EQ(vao->getElements(), 6);
}

/*
 * GL tests for FrameBufferObjectControl and FrameBufferObject under the KitGL fixture. Colour
 * textures are attached under the names of shader outputs and get locations in attach order. The
 * framebuffer's location table is then passed to the program's setFragmentDataLocations, so each
 * output is written into the texture attached under its name, whatever order the shader declares
 * them in. Further checks cover replacing one attachment by name, the depth-stencil attachment,
 * and the log messages for a missing texture and an incomplete framebuffer.
 */
#include "KitGLFixture.h"

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/FrameBufferObjectControl.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/TextureControl.h"

using namespace Kit::OpenGL;
using namespace KitTest;

namespace {

class KitFrameBuffer : public KitGL
{
};

// A float format, so the test values 2.0 and 3.0 are stored without clamping to 0..1.
std::shared_ptr<Texture> colourTarget()
{
    return TextureControl()
        .size(4, 4)
        .target(GL_TEXTURE_RECTANGLE)
        .internalFormat(GL_RGBA16F)
        .format(GL_RGBA)
        .type(GL_FLOAT)
        .create();
}

std::shared_ptr<Texture> depthStencil()
{
    return TextureControl()
        .size(4, 4)
        .internalFormat(GL_DEPTH24_STENCIL8)
        .format(GL_DEPTH_STENCIL)
        .type(GL_UNSIGNED_INT_24_8)
        .wrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE)
        .create();
}

// The first texel's red value.
float red(const std::shared_ptr<Texture>& texture)
{
    return KitGL::readTexels(texture->getTarget(), texture->getObjectName(), 16)[0];
}

} // namespace

TEST_F(KitFrameBuffer, NamedOutputsReceiveWhatTheProgramWritesUnderTheirNames)
{
    // The shader declares its outputs in the other order than the framebuffer.
    writeFile("Shader/Outputs.vsh", kFullscreenVertexShader);
    writeFile("Shader/Outputs.fsh", "#version 150\n"
                                    "out vec4 fFragDataVelocity;\n"
                                    "out vec4 fFragDataColor;\n"
                                    "out vec4 fFragDataEyeNormal;\n"
                                    "void main() {\n"
                                    "  fFragDataEyeNormal = vec4(1.0); fFragDataColor = vec4(2.0); fFragDataVelocity = vec4(3.0);\n"
                                    "  gl_FragDepth = 0.25;\n"
                                    "}\n");
    auto normal = colourTarget();
    auto colour = colourTarget();
    auto velocity = colourTarget();
    auto depth = depthStencil();
    std::shared_ptr<FrameBufferObject> fbo;
    {
        // Scoped so only messages from building the framebuffer are checked; an empty log means it
        // was built without complaint.
        LogCapture log;
        fbo = FrameBufferObjectControl()
                  .colorTexture("fFragDataEyeNormal", normal)
                  .colorTexture("fFragDataColor", colour)
                  .colorTexture("fFragDataVelocity", velocity)
                  .depthTexture(depth)
                  .create();
        EXPECT_EQ(log.text(), "");
    }
    ASSERT_TRUE(fbo);
    EXPECT_TRUE(fbo->isFrameBufferObjectComplete());
    std::shared_ptr<LocationMappings> outputs = fbo->getAttachmentLocations();
    // Locations follow attach order, not the shader's declaration order, which lists velocity
    // first.
    EXPECT_EQ(outputs->getLocation("fFragDataEyeNormal"), 0);
    EXPECT_EQ(outputs->getLocation("fFragDataColor"), 1);
    EXPECT_EQ(outputs->getLocation("fFragDataVelocity"), 2);

    std::shared_ptr<ShaderProgram> program = ShaderProgramControlFiles("Outputs").create();
    ASSERT_TRUE(program);
    // The outputs must be bound to the framebuffer's locations before drawing; otherwise each
    // would go to whatever location the linker chose.
    ASSERT_TRUE(program->setFragmentDataLocations(outputs));

    fbo->bind();
    glViewport(0, 0, 4, 4);
    glEnable(GL_DEPTH_TEST);
    // GL_ALWAYS makes the fragment's depth of 0.25 be written whatever the cleared depth is.
    glDepthFunc(GL_ALWAYS);
    glClear(GL_DEPTH_BUFFER_BIT);
    program->use();
    drawFullscreen();
    glDisable(GL_DEPTH_TEST);
    EXPECT_FLOAT_EQ(red(normal), 1.0f);
    EXPECT_FLOAT_EQ(red(colour), 2.0f);
    EXPECT_FLOAT_EQ(red(velocity), 3.0f);

    // The depth-stencil texture got the depth.
    std::vector<GLuint> packed(16, 0);
    // glGetTexImage reads the texture bound to GL_TEXTURE_2D, so the depth texture is bound first.
    depth->bind();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, packed.data());
    // GL_UNSIGNED_INT_24_8 keeps depth in the upper 24 bits and stencil in the low 8; shifting by
    // 8 and dividing by 0xffffff gives depth in 0..1.
    EXPECT_NEAR(double(packed[0] >> 8) / double(0xffffff), 0.25, 1e-4);
}

TEST_F(KitFrameBuffer, AttachingUnderAKnownNameReplacesThatOutputOnly)
{
    writeFile("Shader/Two.vsh", kFullscreenVertexShader);
    writeFile("Shader/Two.fsh", "#version 150\n"
                                "out vec4 oFirst;\n"
                                "out vec4 oSecond;\n"
                                "void main() { oFirst = vec4(5.0); oSecond = vec4(7.0); }\n");
    auto first = colourTarget();
    auto second = colourTarget();
    auto replacement = colourTarget();
    auto fbo = FrameBufferObjectControl().colorTexture("oFirst", first).colorTexture("oSecond", second).create();
    std::shared_ptr<ShaderProgram> program = ShaderProgramControlFiles("Two").create();
    ASSERT_TRUE(program);
    program->setFragmentDataLocations(fbo->getAttachmentLocations());

    // Re-attaching keeps whatever framebuffer is bound now.
    TestSupport::RenderTarget elsewhere(2, 2);
    elsewhere.bind();
    EXPECT_TRUE(fbo->attachColorTexture("oFirst", replacement));
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), elsewhere.framebuffer());
    // The replacement takes the place of the old "oFirst" attachment instead of adding a third,
    // and "oSecond" keeps location 1.
    ASSERT_EQ(fbo->getColorAttachments().size(), 2u);
    EXPECT_EQ(fbo->getColorTexture("oFirst"), replacement);
    EXPECT_EQ(fbo->getAttachmentLocations()->getLocation("oSecond"), 1);

    fbo->bind();
    glViewport(0, 0, 4, 4);
    program->use();
    drawFullscreen();
    EXPECT_FLOAT_EQ(red(replacement), 5.0f);
    EXPECT_FLOAT_EQ(red(second), 7.0f);
    EXPECT_FLOAT_EQ(red(first), 0.0f) << "the replaced texture is no longer written";
}

TEST_F(KitFrameBuffer, AnIncompleteFramebufferIsReportedAndAMissingTextureKeepsItsNumber)
{
    auto small = TextureControl().size(2, 2).create();
    LogCapture log;
    // The null texture is logged but still takes location 0, so "oSmall" gets 1.
    auto fbo = FrameBufferObjectControl().colorTexture("oMissing", nullptr).colorTexture("oSmall", small).create();
    ASSERT_TRUE(fbo);
    EXPECT_TRUE(log.contains("no texture for the output oMissing")) << log.text();
    EXPECT_EQ(fbo->getAttachmentLocations()->getLocation("oSmall"), 1);

    // A framebuffer with no attachments is still created, but it is reported as not complete.
    auto empty = FrameBufferObjectControl().create();
    EXPECT_TRUE(log.contains("FrameBufferObject is not complete")) << log.text();
}

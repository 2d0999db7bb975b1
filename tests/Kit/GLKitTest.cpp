/*
 * Checks the kit's start-up against the live OpenGL context of the KitGL fixture. Init must leave
 * no GL error and must not register the geometry or image readers a second time. Extension queries
 * must follow the context's own list, and the error-check macro must report the error's name,
 * source file and line.
 */
#include "KitGLFixture.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/GeometryDataControlFile.h"
#include "Kit/OpenGL/ImageDataControlFileFactory.h"
#include "Kit/OpenGL/Tools.h"

#include <cstring>

using namespace KitTest;

namespace {

class KitStart : public KitGL
{
};

} // namespace

TEST_F(KitStart, InitLeavesNoErrorAndRegistersTheReadersOnce)
{
    LogCapture log;
    EXPECT_TRUE(Kit::init());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Any "register type" line logged during init counts as a reader being registered a second
    // time.
    EXPECT_FALSE(log.contains("register type")) << "registered twice: " << log.text();
    EXPECT_TRUE(Kit::OpenGL::GeometryDataControlFileFactory::the()->supportsExtension("obj"));
    // Every picture ending the image reader factory is expected to accept after init, checked one
    // by one so a failure names the ending.
    for (const char* extension : {"png", "jpg", "jpeg", "pbm", "pgm", "ppm"})
        EXPECT_TRUE(Kit::OpenGL::ImageDataControlFileFactory::the()->supportsExtension(extension)) << extension;
}

TEST_F(KitStart, ExtensionsAreTakenFromTheContextsOwnList)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    ASSERT_GT(count, 0);
    const auto* first = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, 0));
    EXPECT_TRUE(Kit::OpenGL::hasExtension(first));
    // GLEW claims this one under its experimental mode; the context does not list it.
    EXPECT_FALSE(Kit::OpenGL::hasExtension("GL_GREMEDY_string_marker"));
    EXPECT_FALSE(Kit::OpenGL::hasExtension(""));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(KitStart, TheErrorCheckNamesTheSourceAndLine)
{
    EXPECT_FALSE(KIT_CHECK_GL_ERROR());
    glEnable(0x7fff);
    LogCapture log;
    // Set one line ahead, so it names the line of the check below, which is where the macro is
    // expanded.
    const int line = __LINE__ + 1;
    EXPECT_TRUE(KIT_CHECK_GL_ERROR());
    EXPECT_TRUE(log.contains("Error:   OpenGL error GL_INVALID_ENUM in ")) << log.text();
    EXPECT_TRUE(log.contains("GLKitTest.cpp line " + std::to_string(line))) << log.text();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

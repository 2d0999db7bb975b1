/*
 * Implements the OpenGL test fixture. The suite setup initializes the kit once. Each test's SetUp
 * creates a folder below HOME named after the suite and test, with Shader, Texture and Geometry
 * inside, and makes it the working directory. TearDown fails the test if an OpenGL error is
 * pending, unbinds the framebuffer, vertex array and program, and restores the earlier directory.
 * Static helpers write and read files, set fixed modification times, write PNGs through QImage,
 * draw a full-screen quad and read texels back as floats.
 */
#include "KitGLFixture.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/Tools.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KitTest {

const char* const kFullscreenVertexShader = "#version 150\n"
                                            "in vec2 aPosition;\n"
                                            "void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }\n";

// rdbuf returns the previous buffer, which is kept in mOld and put back by the destructor. mBuffer
// is declared before mOld, so it is constructed before its buffer is taken here.
LogCapture::LogCapture() : mOld(std::cout.rdbuf(mBuffer.rdbuf())) {}

LogCapture::~LogCapture()
{
    std::cout.rdbuf(mOld);
}

void KitGL::SetUpTestSuite()
{
    ASSERT_TRUE(Kit::init());
}

void KitGL::SetUp()
{
    mPreviousDirectory = std::filesystem::current_path().string();
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder =
        std::filesystem::path(home) / "kitgl" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(folder / "Shader");
    std::filesystem::create_directories(folder / "Texture");
    std::filesystem::create_directories(folder / "Geometry");
    std::filesystem::current_path(folder);
    // Clears errors left over from earlier tests, so that TearDown's check sees only this test's
    // errors.
    Kit::OpenGL::clearOpenGLErrors();
}

void KitGL::TearDown()
{
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the test left an OpenGL error behind";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    std::filesystem::current_path(mPreviousDirectory);
}

void KitGL::writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

void KitGL::setModificationTime(const std::string& path, int seconds)
{
    timespec times[2];
    // Both the access and modification times are set to a fixed base plus seconds. Passing
    // different seconds therefore gives whole-second times that differ however coarse the file
    // system's clock is.
    times[0].tv_sec = 1700000000 + seconds;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void KitGL::writePng(const std::string& path, const std::vector<std::vector<QColor>>& rows)
{
    // The width is taken from the first row, so rows must be non-empty and each as long as the
    // first.
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, rows[std::size_t(y)][std::size_t(x)]);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

std::string KitGL::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void KitGL::drawFullscreen()
{
    // Six 2D corners forming two triangles that cover clip space from -1 to 1.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

std::vector<float> KitGL::readTexels(GLenum target, GLuint texture, int count)
{
    // Room for count RGBA texels. Every entry starts at -1, so any value the read does not
    // overwrite stays recognizable.
    std::vector<float> texels(std::size_t(count) * 4, -1.0f);
    GLenum bindTarget = target;
    // A cube face is read through its face target, but binding must use the cube map target.
    if (target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z)
        bindTarget = GL_TEXTURE_CUBE_MAP;
    glBindTexture(bindTarget, texture);
    // With a pack alignment of 1, rows are read back with no padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, GL_RGBA, GL_FLOAT, texels.data());
    return texels;
}

} // namespace KitTest

#pragma once

#include "GLTestEnvironment.h"

#include "Kit/OpenGL/GL.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <QColor>

#include <sstream>
#include <string>
#include <vector>

namespace KitTest {

// Collects what the log channels write while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    std::string text() const { return mBuffer.str(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::ostringstream mBuffer;
    std::streambuf* mOld;
};

// Each test runs in a fresh data folder of its own (below the test process's
// temporary HOME) holding Shader/, Texture/ and Geometry/, which is the
// working directory during the test, so the kit's relative folders find the
// files the test writes there.
class KitGL : public ::testing::Test
{
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Writes a file below the data folder.
    static void writeFile(const std::string& path, const std::string& content);
    // Sets the file's modification time to a fixed point plus the given seconds.
    static void setModificationTime(const std::string& path, int seconds);
    // Writes a PNG whose rows are given top row first.
    static void writePng(const std::string& path, const std::vector<std::vector<QColor>>& rows);
    static std::string readFile(const std::string& path);

    // Draws two triangles over the whole viewport with the current program,
    // whose vertex shader takes the corner as "aPosition" (vec2) at location 0.
    static void drawFullscreen();

    // The RGBA float texels of level 0 (or one cube face) of a texture.
    static std::vector<float> readTexels(GLenum target, GLuint texture, int count);

private:
    std::string mPreviousDirectory;
};

// A vertex shader for drawFullscreen.
extern const char* const kFullscreenVertexShader;

} // namespace KitTest

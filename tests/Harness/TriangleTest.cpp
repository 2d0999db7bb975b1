#include "GLTestEnvironment.h"

#include <gtest/gtest.h>

using namespace TestSupport;

TEST(GLFixture, ContextIsThreeTwoCoreOrNewer)
{
    GLint major = 0, minor = 0, profile = 0;
    // Checks the GL test environment: a core profile of version 3.2 or newer, and a round trip of
    // drawing into an offscreen 32×32 target and reading pixels back. The target is bound and
    // cleared to blue first, then a red triangle is drawn with a minimal shader pair, and two
    // pixels are sampled on either side of its edge.
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Folds the version into one number, so 3.2 gives 32 and 4.1 gives 41.
    EXPECT_GE(major * 10 + minor, 32);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
}

TEST(GLFixture, DrawsATriangleAndReadsItBack)
{
    RenderTarget target(32, 32);
    target.bind();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const char* vs = "#version 150\n"
                     "in vec2 aPosition;\n"
                     "void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
    const char* fs = "#version 150\n"
                     "out vec4 oColor;\n"
                     "void main() { oColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    GLuint program = buildProgram(vs, fs);
    ASSERT_NE(program, 0u);
    // An attribute location binding only takes effect at the next link, so the program is linked
    // again after buildProgram.
    glBindAttribLocation(program, 0, "aPosition");
    glLinkProgram(program);

    // A triangle over the lower left half of the target.
    const float corners[] = {-1, -1, 1, -1, -1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Pixel (4,4) lies well inside that half, and (28,28) lies beyond the diagonal, where the blue
    // clear color remains.
    EXPECT_TRUE(near(readPixel(4, 4), {255, 0, 0, 255}));   // inside
    EXPECT_TRUE(near(readPixel(28, 28), {0, 0, 255, 255})); // outside

    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

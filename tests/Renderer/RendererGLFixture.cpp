/*
 * Supplies the OpenGL test fixture. Once per suite it starts the kit and sets the screen size
 * settings and window to kWidth x kHeight; the first suite also builds the shared full-screen
 * texture pool. Each test runs inside the test data directory, with GL errors cleared and the post
 * chain's fixed state applied; on teardown no GL error may remain, bindings are reset and the
 * directory is restored. The helpers move float RGBA Pictures into and out of named pooled
 * textures and the window, fill a TextureSet as the scene pass would, save PNG artifacts, and
 * compare colours per channel.
 */
#include "RendererGLFixture.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/Tools.h"
#include "Kit/Resource/NameManager.h"
#include "Settings/Settings.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <filesystem>

namespace RendererTest {

using Kit::OpenGL::Texture;

namespace {
// Created by the first suite and never released (TearDownTestSuite is empty), so later suites
// reuse the same pool.
std::unique_ptr<FullscreenTexturePool> gPool;
}

void RendererGL::SetUpTestSuite()
{
    ASSERT_TRUE(Kit::init());
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", kWidth);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", kHeight);
    TestSupport::GLTestEnvironment::resizeWindow(kWidth, kHeight);
    if (!gPool) {
        // The working directory is switched to the test data before the pool is created, as SetUp
        // also does for each test.
        std::filesystem::current_path(TORUNA_TEST_DATA_DIR);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gPool = std::make_unique<FullscreenTexturePool>();
        gPool->create();
    }
}

void RendererGL::TearDownTestSuite() {}

void RendererGL::SetUp()
{
    // Saved so that TearDown can return to the directory the test started in.
    mPreviousDirectory = std::filesystem::current_path().string();
    std::filesystem::current_path(TORUNA_TEST_DATA_DIR);
    Kit::OpenGL::clearOpenGLErrors();
    applyPostChainState();
}

void RendererGL::TearDown()
{
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the test left an OpenGL error behind";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    std::filesystem::current_path(mPreviousDirectory);
}

void RendererGL::applyPostChainState()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
}

FullscreenTexturePool& RendererGL::pool()
{
    return *gPool;
}

std::shared_ptr<Texture> RendererGL::texture(const std::string& name)
{
    return TextureSet::Registry::the()->query(name);
}

void RendererGL::upload(const std::shared_ptr<Texture>& texture, const Picture& picture)
{
    // Writes the whole picture at the texture's origin as float RGBA. The picture must hold width
    // x height pixels in rows from the bottom, as GL stores them.
    texture->bind();
    glTexSubImage2D(texture->getTarget(), 0, 0, 0, picture.width, picture.height, GL_RGBA, GL_FLOAT,
                    picture.pixels.data());
}

Picture RendererGL::read(const std::shared_ptr<Texture>& texture)
{
    // Reads level 0 of the whole texture as float RGBA, one glm::vec4 per texel.
    Picture picture{texture->getWidth(), texture->getHeight(), {}};
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    texture->bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(texture->getTarget(), 0, GL_RGBA, GL_FLOAT, picture.pixels.data());
    return picture;
}

Picture RendererGL::readWindow()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    const std::vector<std::uint8_t> bytes = TestSupport::readPixels(0, 0, kWidth, kHeight);
    Picture picture{kWidth, kHeight, std::vector<glm::vec4>(std::size_t(kWidth) * kHeight)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = glm::vec4(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]) / 255.0f;
    return picture;
}

void RendererGL::save(const Picture& picture, const std::string& name)
{
    QDir().mkpath(TORUNA_ARTIFACTS_DIR);
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Clamps to 0..1, scales to 255 and adds 0.5 so that truncation rounds; for example,
            // 0.5 becomes 128. Rows are flipped because Picture row 0 is the bottom and QImage row
            // 0 is the top, and alpha is always written opaque.
            const glm::vec4 c = glm::clamp(picture.at(x, y), 0.0f, 1.0f) * 255.0f + 0.5f;
            image.setPixel(x, picture.height - 1 - y, qRgba(int(c.r), int(c.g), int(c.b), 255));
        }
    EXPECT_TRUE(image.save(QString::fromStdString(std::string(TORUNA_ARTIFACTS_DIR) + "/" + name + ".png"), "PNG"))
        << name;
}

void RendererGL::fillLikeScene(TextureSet& set)
{
    // Fills the colour, depth, normal and velocity slots with the pooled textures the scene pass
    // would leave there.
    set.mTextures[TextureSet::eColor] = texture("DeferredTexture2");
    set.mTextures[TextureSet::eDepth] = texture("DepthBuffer");
    set.mTextures[TextureSet::eNormal] = texture("DeferredTexture0");
    set.mTextures[TextureSet::eVelocity] = texture("DeferredTexture4");
}

std::shared_ptr<TextureSet> RendererGL::sceneSet(const Picture& picture)
{
    auto set = std::make_shared<TextureSet>();
    fillLikeScene(*set);
    upload(texture("DeferredTexture2"), picture);
    return set;
}

::testing::AssertionResult nearColour(glm::vec4 actual, glm::vec4 expected, float tolerance)
{
    // Passes only when every channel, alpha included, is within the tolerance. On failure the
    // message prints both colours.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec4(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ") is not (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ")";
}

} // namespace RendererTest

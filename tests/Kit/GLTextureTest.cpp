/*
 * Tests textures against a live context. TextureControlFile loads pictures from Texture/ through
 * the image readers; a PicturePrefetch may decode them ahead on worker threads, and a
 * PendingPictures deferral may leave them unread until first bound or realised. TextureControl and
 * TextureControlCubeMap build textures from a description and raw data, while FileManager and
 * NameManager hand out one shared texture per file or name. Results are checked by drawing through
 * a small texelFetch shader into a RenderTarget and reading pixels, by reading texels back, by GL
 * queries, or through the log.
 */
#include "KitGLFixture.h"

#include "Kit/OpenGL/ImageDataControlFileFactory.h"
#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/PendingPictures.h"
#include "Kit/OpenGL/PicturePrefetch.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/Tools.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/OpenGL/TextureControlCubeMap.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/TextureDataControlFileJPG.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"

#include <QImage>

#include <chrono>
#include <thread>

using namespace Kit::OpenGL;
using namespace KitTest;
using TestSupport::near;
using TestSupport::readPixel;

namespace {

// Copies texel (x, y) of a 2D texture on unit 0 to pixel (x, y).
const char* const kTexelFetchFragmentShader = "#version 150\n"
                                              "uniform sampler2D uTexture;\n"
                                              "out vec4 oColor;\n"
                                              "void main() { oColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0); }\n";

class KitTexture : public KitGL
{
};

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, yellow.
void drawPicture(const Texture& texture, TestSupport::RenderTarget& target)
{
    GLuint program = TestSupport::buildProgram(kFullscreenVertexShader, kTexelFetchFragmentShader);
    glBindAttribLocation(program, 0, "aPosition");
    // Attribute bindings take effect only at link time, hence linking again after binding
    // aPosition to 0.
    glLinkProgram(program);
    target.bind();
    glUseProgram(program);
    // The texture goes on unit 0, and the sampler uniform is pointed at unit 0 to match.
    texture.bind(0);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    KitGL::drawFullscreen();
    glUseProgram(0);
    glDeleteProgram(program);
}

// The 3 x 2 picture above drawn from a texture, which brought its mipmap
// levels along (level 1 is 1 x 1).
void expectPictureWithItsMipmaps(const Texture& texture)
{
    TestSupport::RenderTarget target(3, 2);
    drawPicture(texture, target);
    // Row 0 is the picture's bottom row, so (0, 0) is white and (2, 1) is the top row's blue.
    EXPECT_TRUE(near(readPixel(0, 0), {255, 255, 255, 255}));
    EXPECT_TRUE(near(readPixel(2, 1), {0, 0, 255, 255}));
    texture.bind();
    GLint width = 0;
    // For a 3 x 2 base, level 1 is 1 x 1: each level halves both sides, rounding down, with a
    // minimum of 1.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1) << "the mipmaps came along";
}

} // namespace

TEST_F(KitTexture, ImageFilesLoadBottomRowFirstWhateverTheFormat)
{
    // rows lists the top row first, since QImage's row 0 is the top.
    const std::vector<std::vector<QColor>> rows = {{Qt::red, Qt::green, Qt::blue}, {Qt::white, Qt::black, Qt::yellow}};
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixelColor(x, y, rows[std::size_t(y)][std::size_t(x)]);
    writePng("Texture/picture.png", rows);
    // The PPM is saved from the same QImage, so both lossless formats carry identical pixels.
    ASSERT_TRUE(image.save("Texture/picture.ppm", "PPM"));
    // JPEG blurs sharp colour edges: one flat colour, and a tolerance.
    QImage flat(3, 2, QImage::Format_RGB32);
    flat.fill(QColor(200, 100, 50));
    ASSERT_TRUE(flat.save("Texture/picture.jpg", "JPG", 100));

    struct Case {
        const char* file;
        int tolerance;
    };
    // A tolerance of 0, because PNG and PPM are lossless.
    for (const Case& c : {Case{"picture.png", 0}, Case{"picture.ppm", 0}}) {
        SCOPED_TRACE(c.file);
        std::shared_ptr<Texture> texture = TextureControlFile(c.file).create();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getWidth(), 3);
        EXPECT_EQ(texture->getHeight(), 2);
        TestSupport::RenderTarget target(3, 2);
        drawPicture(*texture, target);
        // OpenGL's row 0 is the picture's bottom row.
        EXPECT_TRUE(near(readPixel(0, 0), {255, 255, 255, 255}, c.tolerance));
        EXPECT_TRUE(near(readPixel(1, 0), {0, 0, 0, 255}, c.tolerance));
        EXPECT_TRUE(near(readPixel(2, 0), {255, 255, 0, 255}, c.tolerance));
        EXPECT_TRUE(near(readPixel(0, 1), {255, 0, 0, 255}, c.tolerance));
        EXPECT_TRUE(near(readPixel(1, 1), {0, 255, 0, 255}, c.tolerance));
        EXPECT_TRUE(near(readPixel(2, 1), {0, 0, 255, 255}, c.tolerance));
    }

    std::shared_ptr<Texture> texture = TextureControlFile("picture.jpg").create();
    ASSERT_TRUE(texture);
    TestSupport::RenderTarget target(3, 2);
    drawPicture(*texture, target);
    // The flat JPEG is checked at one pixel, with up to 6 per channel of compression error
    // allowed.
    EXPECT_TRUE(near(readPixel(1, 1), {200, 100, 50, 255}, 6));
}

TEST_F(KitTexture, FileTexturesSampleMipmapLevelsMadeOnTheProcessor)
{
    // Bottom row first in OpenGL: (0, 0) is the lower left texel.
    writePng("Texture/levels.png", {{QColor(200, 0, 0), QColor(100, 0, 0), QColor(0, 0, 0), QColor(0, 0, 40)},
                                    {QColor(0, 0, 0), QColor(100, 0, 0), QColor(0, 40, 0), QColor(0, 0, 0)}});
    std::shared_ptr<Texture> texture = TextureControlFile("levels.png").create();
    ASSERT_TRUE(texture);
    texture->bind();
    GLint maxLevel = 0, width = 0, height = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &height);
    // A 4 x 2 base gives levels 2 x 1 and 1 x 1, so the highest level is 2.
    EXPECT_EQ(maxLevel, 2);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);

    // Level 1 and 2 as a draw samples them: a texture missing a level would be
    // incomplete and sample black.
    GLuint program = TestSupport::buildProgram(kFullscreenVertexShader,
                                               "#version 150\n"
                                               "uniform sampler2D uTexture;\n"
                                               "out vec4 oColor;\n"
                                               "void main() {\n"
                                               "  float lod = gl_FragCoord.y < 1.0 ? 1.0 : 2.0;\n"
                                               "  oColor = textureLod(uTexture, vec2(gl_FragCoord.x / 2.0, 0.5), lod);\n"
                                               "}\n");
    // Pixel row 0 samples level 1 and row 1 samples level 2. Pixel centres at x = 0.5 and 1.5,
    // divided by 2, give texture coordinates 0.25 and 0.75, the centres of level 1's two texels.
    glBindAttribLocation(program, 0, "aPosition");
    glLinkProgram(program);
    TestSupport::RenderTarget target(2, 2);
    target.bind();
    glUseProgram(program);
    texture->bind(0);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    drawFullscreen();
    glUseProgram(0);
    glDeleteProgram(program);
    // Level 1: the means of the left and the right 2 x 2 block.
    EXPECT_TRUE(near(readPixel(0, 0), {100, 0, 0, 255}, 1));
    EXPECT_TRUE(near(readPixel(1, 0), {0, 10, 10, 255}, 1));
    // Level 2: the mean of all.
    EXPECT_TRUE(near(readPixel(0, 1), {50, 5, 5, 255}, 1));

    // Without a mipmapped filter there are no levels to make.
    std::shared_ptr<Texture> plain = TextureControlFile("levels.png").minFilter(GL_LINEAR).create();
    ASSERT_TRUE(plain);
    plain->bind();
    width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
    // Width 0 at level 1 means that level was never allocated.
    EXPECT_EQ(width, 0);
}

TEST_F(KitTexture, PicturesDecodedAheadBecomeTexturesAndBrokenOnesAreReportedOnce)
{
    writePng("Texture/ahead.png", {{Qt::red, Qt::green, Qt::blue}, {Qt::white, Qt::black, Qt::yellow}});
    writePng("Texture/asked.png", {{Qt::red, Qt::red}});
    writeFile("Texture/broken.png", "this is no picture");
    // The log and the prefetch statistics use the full path, which TextureDataControlFileJPG
    // derives from a bare file name.
    const auto fullPath = [](const char* file) { return TextureDataControlFileJPG(file).getFullFilePath(); };
    {
        // While this prefetch exists it is the active one; its destruction at the end of the block
        // clears that.
        PicturePrefetch prefetch(2);
        EXPECT_EQ(PicturePrefetch::active(), &prefetch);
        prefetch.request({"ahead.png", "broken.png", "ahead.png"});
        EXPECT_EQ(prefetch.statistics().requested, 2u) << "a file asked for twice is decoded once";

        // The texture is made from the picture decoded ahead, and the mipmaps computed with it
        // come along.
        std::shared_ptr<Texture> texture = TextureControlFile("ahead.png").create();
        ASSERT_TRUE(texture);
        expectPictureWithItsMipmaps(*texture);

        LogCapture log;
        EXPECT_FALSE(TextureControlFile("broken.png").create());
        const std::string line = "Loading image " + fullPath("broken.png") + " has failed!";
        // find equal to rfind, together with contains below, means the failure line occurs exactly
        // once.
        EXPECT_EQ(log.text().find(line), log.text().rfind(line)) << log.text();
        EXPECT_TRUE(log.contains(line)) << log.text();

        // asked.png was never requested, so the prefetch lists it as missed and the file is read
        // directly.
        EXPECT_TRUE(TextureControlFile("asked.png").create());
        const PicturePrefetch::Statistics figures = prefetch.statistics();
        // The two requested files, ahead.png and broken.png, must both be taken, whether decoding
        // had finished or not.
        EXPECT_EQ(figures.taken + figures.takenBeforeDecoding, 2u);
        EXPECT_EQ(figures.missed, std::vector<std::string>{fullPath("asked.png")});
        EXPECT_TRUE(prefetch.pending().empty());
    }
    EXPECT_EQ(PicturePrefetch::active(), nullptr);
    EXPECT_TRUE(TextureControlFile("ahead.png").create()) << "without a prefetch the file is read as before";
}

TEST_F(KitTexture, DeferredPicturesAreReadWhenWantedAndABrokenOneIsReportedOnceAndDrawsWhite)
{
    writePng("Texture/later.png", {{Qt::red, Qt::green, Qt::blue}, {Qt::white, Qt::black, Qt::yellow}});
    writePng("Texture/first-bound.png", {{Qt::green, Qt::green}});
    writeFile("Texture/broken-later.png", "this is no picture");
    auto manager = Kit::Resource::FileManager<Texture>::the();
    const auto fullPath = [](const char* file) { return TextureDataControlFileJPG(file).getFullFilePath(); };
    std::shared_ptr<Texture> later, bound, broken;
    {
        // While a Deferral lives, files that exist yield pending textures whose pictures are not
        // read yet.
        PendingPictures::Deferral deferral;
        LogCapture log;
        later = manager->get(TextureControlFile("later.png"));
        bound = manager->get(TextureControlFile("first-bound.png"));
        broken = manager->get(TextureControlFile("broken-later.png"));
        // A missing file is said at once, as without deferring.
        EXPECT_FALSE(manager->get(TextureControlFile("missing-later.png")));
        EXPECT_TRUE(log.contains("Loading image Texture/missing-later.png has failed!")) << log.text();
        EXPECT_FALSE(log.contains("broken-later.png")) << "nothing is read while deferring: " << log.text();
        ASSERT_TRUE(later && bound && broken);
        EXPECT_TRUE(later->isPending() && bound->isPending() && broken->isPending());
    }
    EXPECT_FALSE(PendingPictures::deferring());
    EXPECT_EQ(manager->get(TextureControlFile("later.png")), later) << "every user holds the one texture";
    // Leaving the block stops deferring. The pending files stay listed in the order they were
    // asked for, and the manager keeps returning the same texture object.
    EXPECT_EQ(PendingPictures::files(), (std::vector<std::string>{"later.png", "first-bound.png", "broken-later.png"}));

    // Bound before its turn (by a draw that needs it): read then.
    TestSupport::RenderTarget small(2, 1);
    // Binding a pending texture for a draw reads its picture then, and the file leaves the pending
    // list.
    drawPicture(*bound, small);
    EXPECT_FALSE(bound->isPending());
    EXPECT_TRUE(near(readPixel(1, 0), {0, 255, 0, 255}));
    EXPECT_EQ(PendingPictures::files(), (std::vector<std::string>{"later.png", "broken-later.png"}));

    {
        PicturePrefetch prefetch(2);
        // The remaining pending files are handed to a prefetch, and realiseAll reads both, each
        // taken from the prefetch, so none is missed.
        prefetch.request(PendingPictures::files());
        LogCapture log;
        EXPECT_EQ(PendingPictures::realiseAll(), 2u);
        const PicturePrefetch::Statistics figures = prefetch.statistics();
        EXPECT_EQ(figures.missed, std::vector<std::string>{});
        EXPECT_EQ(figures.taken + figures.takenBeforeDecoding, 2u);
        // The broken picture produces its read failure and a notice that its texture is plain
        // white, each exactly once.
        for (const std::string& line : {"Loading image " + fullPath("broken-later.png") + " has failed!",
                                       "TextureControlFile: the picture " + fullPath("broken-later.png") +
                                           " could not be read when it was first wanted; its texture is plain white"}) {
            EXPECT_NE(log.text().find(line), std::string::npos) << log.text();
            EXPECT_EQ(log.text().find(line), log.text().rfind(line)) << log.text();
        }
    }
    EXPECT_TRUE(PendingPictures::files().empty());
    EXPECT_FALSE(later->isPending());
    EXPECT_EQ(later->getWidth(), 3);

    expectPictureWithItsMipmaps(*later);

    // The broken picture draws white and is not read, nor said, again.
    LogCapture log;
    TestSupport::RenderTarget one(1, 1);
    // The broken texture draws white in a 1 x 1 target. Nothing is left pending and the log stays
    // empty, so its file is neither read nor reported again.
    drawPicture(*broken, one);
    EXPECT_TRUE(near(readPixel(0, 0), {255, 255, 255, 255}));
    EXPECT_EQ(PendingPictures::realiseAll(), 0u);
    EXPECT_EQ(log.text(), "");
}

TEST_F(KitTexture, PrefetchStopsAtItsMemoryBudgetAndHandsBackFilesNotStarted)
{
    for (const char* file : {"Texture/first.png", "Texture/second.png", "Texture/third.png"})
        writePng(file, {{Qt::red, Qt::green}, {Qt::blue, Qt::white}});
    const auto fullPath = [](const char* file) { return TextureDataControlFileJPG(file).getFullFilePath(); };
    // One worker, and any decoded picture fills the budget: after the first
    // picture nothing starts until it is taken.
    PicturePrefetch prefetch(1, 1);
    prefetch.request({"first.png", "second.png", "third.png"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits up to 20 seconds for the single worker to finish the first picture.
    while (prefetch.decodedWaiting() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(prefetch.decodedWaiting(), 1u) << "the first picture is decoded";
    // third.png was never started, so take returns nothing and counts it under
    // takenBeforeDecoding, leaving its decoding to the caller.
    EXPECT_FALSE(prefetch.take(fullPath("third.png"))) << "not started: the caller decodes it";
    EXPECT_EQ(prefetch.statistics().takenBeforeDecoding, 1u);
    std::optional<PicturePrefetch::Picture> first = prefetch.take(fullPath("first.png"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->image);
    EXPECT_EQ(first->image->width, 2);
    // The picture arrives with its mipmap chain already computed; for this 2 x 2 picture the chain
    // holds one level.
    ASSERT_EQ(first->mipmaps.levels().size(), 1u);
    EXPECT_FALSE(prefetch.take(fullPath("first.png"))) << "a picture is handed out once";
    // second.png stays pending, while third.png, taken before decoding, is no longer listed.
    EXPECT_EQ(prefetch.pending(), std::vector<std::string>{fullPath("second.png")});
}

TEST_F(KitTexture, BrokenOrMissingImagesGiveANullTextureAndNameTheFile)
{
    writePng("Texture/whole.png", {{Qt::red, Qt::green}, {Qt::blue, Qt::white}});
    std::string png = readFile("Texture/whole.png");
    // The first half of a valid PNG, cut off mid-stream.
    writeFile("Texture/truncated.png", png.substr(0, png.size() / 2));
    writeFile("Texture/garbage.png", "this is no picture");
    // Valid PNG bytes under an ending no reader handles; only the path is required in the log.
    writeFile("Texture/picture.xyz", png);

    struct Case {
        const char* file;
        const char* line;
    };
    for (const Case& c : {Case{"missing.png", "Loading image Texture/missing.png has failed!"},
                          Case{"truncated.png", "Loading image Texture/truncated.png has failed!"},
                          Case{"garbage.png", "Loading image Texture/garbage.png has failed!"},
                          Case{"picture.xyz", "Texture/picture.xyz"}}) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_FALSE(Kit::Resource::FileManager<Texture>::the()->get(TextureControlFile(c.file)));
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        // Every case also yields the manager's own failure line naming the file as given.
        EXPECT_TRUE(log.contains(std::string("FileManager::getResource: Resource could not be loaded: ") + c.file))
            << log.text();
    }
}

TEST_F(KitTexture, FileManagerHandsOutOneTexturePerFileName)
{
    // One row high: still a 2D picture.
    writePng("Texture/shared.png", {{Qt::red, Qt::green}});
    auto manager = Kit::Resource::FileManager<Texture>::the();
    std::shared_ptr<Texture> first = manager->get(TextureControlFile("shared.png"));
    // The second request asks for a different anisotropic filter, yet gets back the texture
    // already made for that file name; options of a later request do not make a new texture.
    std::shared_ptr<Texture> second = manager->get(TextureControlFile("shared.png").anisotropicFilter(4.0f));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    TestSupport::RenderTarget target(2, 1);
    drawPicture(*first, target);
    EXPECT_TRUE(near(readPixel(1, 0), {0, 255, 0, 255}));
}

TEST_F(KitTexture, RectangleFloatTextureKeepsValuesAboveOne)
{
    std::shared_ptr<Texture> texture = TextureControl()
                                           .size(2, 2)
                                           .target(GL_TEXTURE_RECTANGLE)
                                           .internalFormat(GL_RGBA16F)
                                           .format(GL_RGBA)
                                           .type(GL_FLOAT)
                                           .create();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getTarget(), GLenum(GL_TEXTURE_RECTANGLE));
    // 2.5 and 3 are above 1 and must read back unclamped; every value here is exact in half float,
    // so the comparison is exact.
    const std::vector<float> texels = {2.5f, 0, 0, 1, 0, 3, 0, 1, 0, 0, 0.25f, 1, 1, 1, 1, 1};
    LogCapture log;
    texture->setImageData(texels.data());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(readTexels(GL_TEXTURE_RECTANGLE, texture->getObjectName(), 4), texels);
}

TEST_F(KitTexture, ImageUploadTakesTheOneDimensionalPathBelowHeightTwo)
{
    // A 2D texture given a one-row image goes down the 1D path, which does not
    // fit its target: the documented error line, no crash.
    std::shared_ptr<Texture> flat = TextureControl().size(3, 1).internalFormat(GL_RGBA32F).type(GL_FLOAT).create();
    // Three RGBA float texels: 12 values.
    const std::vector<float> row(12, 0.5f);
    {
        LogCapture log;
        flat->setImageData(row.data());
        EXPECT_TRUE(log.contains("Error:   could not generate 1D texture!")) << log.text();
    }
    // A real 1D texture takes it fine.
    std::shared_ptr<Texture> line =
        TextureControl().size(3, 1).target(GL_TEXTURE_1D).internalFormat(GL_RGBA32F).type(GL_FLOAT).create();
    {
        LogCapture log;
        line->setImageData(row.data());
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(readTexels(GL_TEXTURE_1D, line->getObjectName(), 3), row);
    }
    // Two rows and more go the 2D way.
    std::shared_ptr<Texture> frames = TextureControl().size(3, 2).internalFormat(GL_RGBA32F).type(GL_FLOAT).create();
    // Six RGBA float texels of a 3 x 2 texture: 24 values.
    const std::vector<float> rows(24, 0.25f);
    LogCapture log;
    frames->setImageData(rows.data());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(readTexels(GL_TEXTURE_2D, frames->getObjectName(), 6), rows);
}

TEST_F(KitTexture, AStrayErrorOfSomeoneElseIsNotBlamedOnTextureCreation)
{
    glEnable(0x7fff); // GL_INVALID_ENUM, as a stub extension entry point leaves behind
    LogCapture log;
    std::shared_ptr<Texture> texture = TextureControl().size(4, 4).create();
    EXPECT_TRUE(texture);
    // The error pending before creation must not be taken as a failure of the new texture.
    EXPECT_FALSE(log.contains("could not generate")) << log.text();
}

TEST_F(KitTexture, ResizeReallocatesInPlaceAndReportsFailure)
{
    std::shared_ptr<Texture> texture = TextureControl()
                                           .size(8, 8)
                                           .target(GL_TEXTURE_RECTANGLE)
                                           .internalFormat(GL_RGBA16F)
                                           .type(GL_FLOAT)
                                           .create();
    const GLuint name = texture->getObjectName();
    // Resizing keeps the object name and reallocates level 0 at 5 x 3.
    texture->resize(5, 3);
    EXPECT_EQ(texture->getObjectName(), name);
    GLint width = 0;
    GLint height = 0;
    texture->bind();
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);

    LogCapture log;
    // A negative width makes the allocation fail, and the failure is logged as a 2D texture error.
    texture->resize(-1, 3);
    EXPECT_TRUE(log.contains("Error:   could not generate 2D texture!")) << log.text();
}

TEST_F(KitTexture, AnisotropicFilterIsAppliedOnlyAboveZero)
{
    auto anisotropy = [](const Texture& texture) {
        GLfloat value = 0;
        texture.bind();
        // Reads the anisotropy from the texture's own target after binding it.
        glGetTexParameterfv(texture.getTarget(), GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        return value;
    };
    std::shared_ptr<Texture> off = TextureControl().size(4, 4).anisotropicFilter(0.0f).create();
    std::shared_ptr<Texture> on = TextureControl().size(4, 4).anisotropicFilter(4.0f).create();
    // A filter of 0 is not applied, so the GL default of 1 remains.
    EXPECT_FLOAT_EQ(anisotropy(*off), 1.0f);
    // A software rasteriser keeps trilinear filtering: its anisotropic
    // sampling can stall for a minute on a thin surface seen edge-on.
    EXPECT_FLOAT_EQ(anisotropy(*on), Kit::OpenGL::anisotropicFilteringUsable() ? 4.0f : 1.0f);
}

TEST(KitTools, SoftwareRasterisersAreKnownByTheirNames)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    // Software is recognised by the renderer name: llvmpipe, softpipe and swrast count. Hardware
    // names, even ones mentioning LLVM or Mesa, and the empty string do not.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer (swrast)", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false}, Case{"", false}})
        EXPECT_EQ(Kit::OpenGL::isSoftwareRendererName(c.renderer), c.software) << c.renderer;
}

TEST_F(KitTexture, CubeMapUploadsItsFacesAndReportsOddOnes)
{
    // Each face is size x size RGBA bytes, all 255 except red, which tells the faces apart.
    auto face = [](int size, std::uint8_t red) {
        auto data = std::make_shared<TextureData>();
        data->width = size;
        data->height = size;
        data->data.assign(std::size_t(size) * std::size_t(size) * 4, 255);
        for (std::size_t i = 0; i < data->data.size(); i += 4)
            data->data[i] = red;
        return data;
    };
    LogCapture log;
    // negativeY is 3 x 3 against the cube's 2 and must be reported; positiveZ is null and is
    // expected to be skipped without a message.
    std::shared_ptr<Texture> cube = TextureControlCubeMap(2)
                                        .positiveX(face(2, 10))
                                        .negativeX(face(2, 20))
                                        .positiveY(face(2, 30))
                                        .negativeY(face(3, 40)) // wrong size
                                        .positiveZ(nullptr)     // left out
                                        .negativeZ(face(2, 60))
                                        .create();
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->getTarget(), GLenum(GL_TEXTURE_CUBE_MAP));
    EXPECT_TRUE(log.contains("Error:   Size of negative y does not match the definition in the cube map!\n"))
        << log.text();
    EXPECT_FALSE(log.contains("positive z")) << log.text();
    EXPECT_FALSE(log.contains("could not generate")) << log.text();

    // Red is read back as a float, so byte 10 becomes 10 / 255.
    const std::pair<GLenum, float> expected[] = {{GL_TEXTURE_CUBE_MAP_POSITIVE_X, 10 / 255.0f},
                                                 {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 20 / 255.0f},
                                                 {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, 30 / 255.0f},
                                                 {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 60 / 255.0f}};
    for (const auto& [target, red] : expected)
        EXPECT_NEAR(readTexels(target, cube->getObjectName(), 4)[0], red, 1e-6) << target;
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 0, GL_TEXTURE_WIDTH, &width);
    // The mismatched face still has level 0 allocated at the cube's size, only without data.
    EXPECT_EQ(width, 2); // allocated at the cube's size without data

    // Sampling the +X direction of a complete cube with mipmaps reads the +X face.
    cube = TextureControlCubeMap(2)
               .positiveX(face(2, 10))
               .negativeX(face(2, 20))
               .positiveY(face(2, 30))
               .negativeY(face(2, 40))
               .positiveZ(face(2, 50))
               .negativeZ(face(2, 60))
               .create();
    // With all six faces and mipmaps the cube is complete, so sampling direction +X reads the +X
    // face: red 10, the other channels 255.
    cube->generateMipmaps();
    GLuint program = TestSupport::buildProgram(kFullscreenVertexShader,
                                               "#version 150\n"
                                               "uniform samplerCube uSky;\n"
                                               "out vec4 oColor;\n"
                                               "void main() { oColor = texture(uSky, vec3(1.0, 0.0, 0.0)); }\n");
    glBindAttribLocation(program, 0, "aPosition");
    glLinkProgram(program);
    TestSupport::RenderTarget target(2, 2);
    target.bind();
    glUseProgram(program);
    cube->bind(0);
    drawFullscreen();
    glDeleteProgram(program);
    EXPECT_TRUE(near(readPixel(1, 1), {10, 255, 255, 255}));
}

TEST_F(KitTexture, TheImageReaderDecodesFacesForTheCubeMap)
{
    writePng("Texture/face.png", {{Qt::red, Qt::red}, {Qt::blue, Qt::blue}});
    std::shared_ptr<TextureData> data = TextureDataControlFileJPG("face.png").create();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width, 2);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->format, GLenum(GL_RGBA));
    EXPECT_EQ(data->type, GLenum(GL_UNSIGNED_BYTE));
    // Bottom row (blue) first.
    const std::vector<std::uint8_t> expected = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(data->data, expected);

    EXPECT_TRUE(ImageDataControlFileFactory::the()->supportsExtension("png"));
    EXPECT_TRUE(ImageDataControlFileFactory::the()->supportsExtension("jpg"));
}

TEST_F(KitTexture, OddWidthSingleChannelRowsArriveUnshifted)
{
    // An atlas of one byte per texel, 3 texels wide: rows are not 4-byte aligned.
    std::shared_ptr<Texture> atlas = TextureControl()
                                         .size(3, 3)
                                         .internalFormat(GL_RED)
                                         .format(GL_RED)
                                         .type(GL_UNSIGNED_BYTE)
                                         .minFilter(GL_LINEAR_MIPMAP_LINEAR)
                                         .create();
    // Nine bytes, three per row. Under OpenGL's default unpack alignment of 4, rows would be read
    // from 4-byte boundaries and rows 1 and 2 would arrive shifted.
    const std::uint8_t bytes[] = {0, 51, 102, 153, 204, 255, 1, 2, 3};
    LogCapture log;
    atlas->setImageData(bytes);
    atlas->generateMipmaps();
    EXPECT_EQ(log.text(), "");
    // The texels come back as RGBA floats, so the red channel of texel i sits at 4 * i.
    std::vector<float> texels = readTexels(GL_TEXTURE_2D, atlas->getObjectName(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(texels[std::size_t(i) * 4], bytes[i] / 255.0f, 1e-6) << i;
}

TEST_F(KitTexture, TheNamedRegistryMakesATextureOnceFromItsDescription)
{
    auto registry = Kit::Resource::NameManager<Texture>::the();
    TextureControl description;
    description.size(2, 2).target(GL_TEXTURE_RECTANGLE).internalFormat(GL_RGBA16F).type(GL_FLOAT);
    // The first get for a name creates the texture from its description. Later gets return it
    // whatever description they pass, and query finds it by name; width 2 shows the first
    // description was the one used.
    std::shared_ptr<Texture> first = registry->get("LumTestTexture", description);
    ASSERT_TRUE(first);
    TextureControl other;
    other.size(8, 8);
    EXPECT_EQ(registry->get("LumTestTexture", other), first);
    EXPECT_EQ(registry->query("LumTestTexture"), first);
    EXPECT_EQ(first->getWidth(), 2);
}

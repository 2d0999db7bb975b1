// Texture fonts on a real context: the cache of the font controller, the
// atlas, and strings drawn into a framebuffer, whose ink must stay inside the
// measured rectangle and show the text colour.
#include "FontGLSupport.h"
#include "FontTestSupport.h"

#include "Font/String.h"
#include "Font/TextureFont.h"
#include "Font/TextureFontControlFile.h"

#include "Kit/Kit.h"
#include "Kit/Resource/ReleaseRegistry.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

using namespace FontTest;

namespace {

// Each test gets Kit initialised once for the whole suite and the game data paths set before it.
// All fonts come from textureFont, so the tests share the font cache that the controller consults.
class TextureFontGL : public ::testing::Test
{
public:
    // Kit::init runs once before the first test of the suite rather than once per test, because
    // every test here builds or draws GL objects.
    static void SetUpTestSuite() { ASSERT_TRUE(Kit::init()); }

protected:
    void SetUp() override { useGameData(); }

    // Each call makes a new controller with grid resolution 2, but create() hands back the font
    // already cached for that file. The primitive test below expects two triangles per byte at
    // this resolution, matching the six vertices of quadGrid(2).
    static std::shared_ptr<Font> textureFont(const std::string& name)
    {
        TextureFontControlFile control(name);
        control.mGridResolution = 2;
        return control.create();
    }
};

TEST_F(TextureFontGL, TheCacheHandsOutOneFontPerFile)
{
    CapturedStdout out;
    auto optimus = textureFont("Optimus.ttf");
    ASSERT_TRUE(optimus);
    // A second controller for the same file gets the very same pointer, so the cache, not the
    // controller, keeps the font.
    EXPECT_EQ(textureFont("Optimus.ttf"), optimus);
    auto mono = textureFont("DejavuMono.ttf");
    ASSERT_TRUE(mono);
    EXPECT_NE(mono, optimus);
    // Different widths for the same text show that the two files really gave different glyph data,
    // not one shared entry.
    EXPECT_NE(mono->getStringWidth("iii"), optimus->getStringWidth("iii"));
    // Loading both fonts prints nothing, errors included.
    EXPECT_EQ(out.text(), "");

    auto font = std::dynamic_pointer_cast<TextureFont>(optimus);
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->mAtlasTexture);
    // The atlas is a single 8-bit channel of coverage, like GlyphAtlas's image.
    EXPECT_EQ(font->mAtlasTexture->getInternalFormat(), GLenum(GL_RED));
    // As wide as the square the glyphs fit, only as high as their rows.
    EXPECT_EQ(font->mAtlasTexture->getWidth(), 2048);
    // The texture has the atlas's trimmed height, as in GlyphAtlas: under half the 2048 side and a
    // multiple of 8.
    EXPECT_LT(font->mAtlasTexture->getHeight(), 1024);
    EXPECT_EQ(font->mAtlasTexture->getHeight() % 8, 0);
    // Every glyph of the font has a texture window, whether or not it has a bitmap.
    EXPECT_EQ(font->mTextureGlyphs.size(), font->mGlyphs.size());
    EXPECT_EQ(font->mTextureGlyphs[' '], TextureGlyph()) << "the space has no cell";
    EXPECT_GT(font->mTextureGlyphs['A'].mSize.x, 0.0f);
    // The font's sampler uniform points at the atlas texture.
    EXPECT_EQ(font->mCharSampler->getValue(), font->mAtlasTexture);
    ASSERT_TRUE(font->mShaderProgram);
    EXPECT_TRUE(font->mShaderProgram->getShaderProgram()) << "FontTexture shaders build";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A font file that is not there: null, reported once, not tried again.
    CapturedStdout missing;
    // Both calls return null, yet only one error line is printed, so the failed file is remembered
    // and not opened a second time.
    EXPECT_EQ(textureFont("NoSuchFont.ttf"), nullptr);
    EXPECT_EQ(textureFont("NoSuchFont.ttf"), nullptr);
    EXPECT_EQ(missing.text(), "Error:   Freetype: File couldn't be opened!\n");
}

TEST_F(TextureFontGL, InkStaysInsideTheMeasuredRectangleInTheTextColour)
{
    auto font = textureFont("Optimus.ttf");
    ASSERT_TRUE(font);
    const int width = 640, height = 160;
    TestSupport::RenderTarget target(width, height);
    // The strings cover capitals and digits, descenders with a bar, and bytes above 0x7F from
    // two-byte sequences.
    for (const std::string text : {"Toruna 42", "gjpqy|", "A\xC3\x84\xC3\xB6\xC2\xB0!"}) {
        target.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const float w = font->getStringWidth(text);
        // The text's box (0..w wide, 0..1 high) sits in the middle of the frame.
        const float left = -0.25f, right = w + 0.25f, bottom = -0.5f, top = 1.5f;
        // The frame spans w + 0.5 units across 640 pixels and 2 units up across 160, so the text's
        // height of 0 to 1 lands on pixel rows 40 to 120. For example, toPixelY(0) = 0.5 / 2 × 160
        // = 40.
        const glm::mat4 projection = glm::ortho(left, right, bottom, top);
        String label(text, font);
        // Blending is switched on beforehand so the check below proves that render turns it off,
        // not merely that it was never on.
        glEnable(GL_BLEND);
        label.render(projection, glm::mat4(1.0f), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f), nullptr);
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending is off after the text";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        const auto pixels = TestSupport::readPixels(0, 0, width, height);
        auto toPixelX = [&](float x) { return (x - left) / (right - left) * float(width); };
        auto toPixelY = [&](float y) { return (y - bottom) / (top - bottom) * float(height); };
        int inside = 0, outside = 0, full = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = &pixels[std::size_t(y * width + x) * 4];
                // The text colour has full red, so any inked pixel has nonzero red, while unlit
                // pixels keep the clear colour's zero.
                if (p[0] == 0)
                    continue;
                // One pixel of slack on each side allows for the filtered edges of the quads.
                const bool within = float(x) >= toPixelX(0.0f) - 1.0f && float(x) <= toPixelX(w) + 1.0f &&
                                    float(y) >= toPixelY(0.0f) - 1.0f && float(y) <= toPixelY(1.0f) + 1.0f;
                (within ? inside : outside) += 1;
                // The colour (1, 0.5, 0.25) reads back as about (255, 128, 64), and only fully
                // covered pixels match it within 2.
                full += TestSupport::near({p[0], p[1], p[2], 255}, {255, 128, 64, 255}, 2) ? 1 : 0;
                // Every inked pixel has the colour's hue, scaled by its coverage.
                EXPECT_NEAR(float(p[1]) / float(p[0]), 0.5f, 0.05f + 2.0f / float(p[0]));
            }
        }
        EXPECT_GT(inside, 500) << text;
        EXPECT_EQ(outside, 0) << text;
        EXPECT_GT(full, 100) << text << ": solid strokes show the colour itself";
        // The byte counts 9, 6 and 8 give each string its own artifact name.
        saveArtifact("texture-font-rectangle-" + std::to_string(text.size()), width, height);
    }
}

TEST_F(TextureFontGL, OneQuadPerByteAndAnUnchangedFileIsNotReloaded)
{
    auto font = textureFont("Optimus.ttf");
    ASSERT_TRUE(font);
    TestSupport::RenderTarget target(64, 64);
    target.bind();
    GLuint query = 0;
    glGenQueries(1, &query);
    // The strings have 0, 1, 2 and 4 bytes, and the space and the 0x7F byte count too, so the last
    // string yields 8 primitives.
    for (const std::string text : {"", "A", "Ab", "A b\x7f"}) {
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        String(text, font).render(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec4(1.0f), nullptr);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        EXPECT_EQ(primitives, 2 * text.size()) << "two triangles for every byte, the space's too";
    }
    glDeleteQueries(1, &query);

    // A controller asked to update a font whose file did not change leaves it alone.
    TextureFontControlFile control("Optimus.ttf");
    // The controller returns the font that textureFont already cached, not a new load.
    std::shared_ptr<Font> copy = control.create();
    ASSERT_EQ(copy, font);
    const float before = font->getStringWidth("A");
    // update reports false and leaves both the pointer and the glyph metrics as they were.
    EXPECT_FALSE(control.update(copy));
    EXPECT_EQ(copy, font);
    EXPECT_EQ(font->getStringWidth("A"), before);
}

TEST_F(TextureFontGL, SmallTextTakesNothingFromNeighbouringAtlasCells)
{
    // Capitals and digits leave the bottom of their cell (the descender room)
    // and its top (the room of accents) empty; at small sizes the filtered
    // atlas must not bring ink of the cells above or below into those bands.
    const int width = 400, height = 40;
    TestSupport::RenderTarget target(width, height);
    // One unit is one pixel, so after the scale below a glyph box of height 1 is em pixels tall,
    // with its bottom on row 10.
    const glm::mat4 pixels = glm::ortho(0.0f, float(width), 0.0f, float(height));
    for (const char* name : {"Optimus.ttf", "DejavuMono.ttf", "comic.ttf"}) {
        auto font = textureFont(name);
        ASSERT_TRUE(font) << name;
        for (float em : {12.0f, 16.0f, 20.0f}) {
            target.bind();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(4.0f, 10.0f, 0.0f)),
                                               glm::vec3(em, em, 1.0f));
            String("ANT9HEMIZ0", font).render(pixels, place, glm::vec4(1.0f), nullptr);
            const int w = int(font->getStringWidth("ANT9HEMIZ0") * em) + 8;
            // For 12, 16 and 20 this is one row each: 12 × 0.08 = 0.96 truncates to 0 and is
            // raised to 1.
            const int band = std::max(1, int(em * 0.08f));
            // These read the bottom row of the glyph boxes (row 10) and their top row (10 + em −
            // 1). Adding 8 to w covers the 4-pixel offset with some margin.
            const auto below = TestSupport::readPixels(0, 10, w, band);
            const auto above = TestSupport::readPixels(0, 10 + int(em) - band, w, band);
            int ink = 0;
            for (std::size_t i = 0; i < below.size(); i += 4)
                ink += (below[i] > 6 ? 1 : 0) + (above[i] > 6 ? 1 : 0);
            EXPECT_EQ(ink, 0) << name << " at " << em << " pixels";
            // Two rows at 40% of the height, for example row 14 at 12 pixels, cross every capital
            // and digit.
            const auto middle = TestSupport::readPixels(0, 10 + int(em * 0.4f), w, 2);
            int letters = 0;
            for (std::size_t i = 0; i < middle.size(); i += 4)
                letters += middle[i] > 128 ? 1 : 0;
            EXPECT_GT(letters, 10) << name << " at " << em << " pixels: the letters themselves are drawn";
        }
    }
}

} // namespace

TEST_F(TextureFontGL, CachedFontsAreReleasedBeforeTheWindowSystemShutsDown)
{
    // The returned shared pointer is a temporary, so only the cache keeps the font alive while the
    // weak pointer watches it.
    std::weak_ptr<Font> cached = textureFont("Optimus.ttf");
    ASSERT_FALSE(cached.expired());
    // The font cache has registered itself for release under this name.
    ASSERT_TRUE(Kit::Resource::ReleaseRegistry::contains("texture fonts"));

    // Releasing cached objects must drop the last owner of the font, and must do so without a GL
    // error.
    Kit::releaseCachedObjects();
    EXPECT_TRUE(cached.expired()) << "the cache let go of the font and its atlas";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Asked again, the font is loaded anew.
    auto again = textureFont("Optimus.ttf");
    ASSERT_TRUE(again);
    // The reloaded font gets an atlas texture of its own.
    EXPECT_TRUE(std::dynamic_pointer_cast<TextureFont>(again)->mAtlasTexture);
}

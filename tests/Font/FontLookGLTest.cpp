// Pictures of the game's fonts drawn by both font classes at the sizes of the
// menus and the HUD, saved among the test artifacts to be looked at; and the
// geometry font's drawing contract.
#include "FontGLSupport.h"
#include "FontTestSupport.h"

#include "Font/BaselineLinear.h"
#include "Font/BaselineSpline.h"
#include "Font/GeometryFont.h"
#include "Font/GeometryFontControlFile.h"
#include "Font/String.h"
#include "Font/TextureFontControlFile.h"

#include "Kit/Kit.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

using namespace FontTest;

namespace {

// The three fonts each look test draws, one block or row apiece.
const char* const kFonts[] = {"Optimus.ttf", "DejavuMono.ttf", "comic.ttf"};

// Builds a geometry font through its control file. An empty profile, as the contract test uses,
// leaves only covers, or no mesh at all when cover is false.
std::shared_ptr<Font> geometryFont(const std::string& name, bool cover = true,
                                   std::vector<glm::vec2> profile = {{0, 0}, {0, 0.1f}})
{
    GeometryFontControlFile control(name);
    control.mExtrusionProfile = std::move(profile);
    control.mCover = cover;
    return control.create();
}

std::shared_ptr<Font> textureFont(const std::string& name)
{
    TextureFontControlFile control(name);
    control.mGridResolution = 2;
    return control.create();
}

// Pixels whose red channel shows ink, within a rectangle of the bound target.
int inkIn(int x, int y, int width, int height)
{
    int ink = 0;
    const auto pixels = TestSupport::readPixels(x, y, width, height);
    // Steps four bytes at a time, one RGBA pixel, and tests only the red byte against 8.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        ink += pixels[i] > 8 ? 1 : 0;
    return ink;
}

class FontLookGL : public ::testing::Test
{
public:
    // Kit::init runs once before the suite's tests, not before each one.
    static void SetUpTestSuite() { ASSERT_TRUE(Kit::init()); }

protected:
    // Each test points the resource path at the test data and registers the TrueType loader before
    // it builds any font.
    void SetUp() override { useGameData(); }
};

TEST_F(FontLookGL, TextureFontsAtMenuAndHudSizes)
{
    const int width = 1100, height = 760;
    TestSupport::RenderTarget target(width, height);
    target.bind();
    glClearColor(0.05f, 0.06f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // One unit per pixel with the origin at the bottom left, so y counts upwards and the lines are
    // placed from the top down.
    const glm::mat4 pixels = glm::ortho(0.0f, float(width), 0.0f, float(height));
    const glm::vec4 colours[] = {{1, 1, 1, 1}, {1.0f, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 1.0f, 1}};
    float y = float(height) - 10.0f;
    int line = 0;
    for (const char* name : kFonts) {
        auto font = textureFont(name);
        ASSERT_TRUE(font) << name;
        for (float em : {12.0f, 16.0f, 22.0f, 32.0f, 48.0f}) {
            // Each line steps down by 1.25 em before it is drawn, so y is that line's baseline.
            y -= em * 1.25f;
            // Sizes under 20 take the long HUD line. Larger ones take a shorter line that also
            // holds bytes beyond ASCII.
            String text(em < 20 ? "Highscore 0123456789  Speed: 512 km/h  Lives +++  (Options) [Apply]"
                                : "TORUNA Score 42 \xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC 90\xC2\xB0 gjpqy!?",
                        font);
            // Translate, then scale: one em of text becomes em pixels, with its origin at (10, y).
            const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, y, 0.0f)),
                                               glm::vec3(em, em, 1.0f));
            // line++ % 3 cycles the three colours from line to line, across fonts too.
            text.render(pixels, place, colours[line++ % 3], nullptr);
            // The rectangle spans the measured width times em and one em upwards from the
            // baseline. At em 12 it must hold more than 144 ink pixels.
            const int ink = inkIn(10, int(y), int(font->getStringWidth(text.mText) * em), int(em));
            EXPECT_GT(ink, int(em * em)) << name << " at " << em;
        }
        y -= 8.0f;
    }
    // Checks that the GL calls above left no error before the picture is saved.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    saveArtifact("look-texture-fonts", width, height);
}

TEST_F(FontLookGL, GeometryFontsOnStraightAndSplineBaselines)
{
    const int width = 1000, height = 700;
    TestSupport::RenderTarget target(width, height);
    target.bind();
    glClearColor(0.05f, 0.06f, 0.12f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The game renderer's state: counter-clockwise faces to the front, back faces culled.
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);

    // Seen from the front, a little from above and the right, so the walls show.
    const glm::mat4 projection = glm::perspective(glm::radians(40.0f), float(width) / float(height), 0.1f, 100.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(5.5f, 4.5f, 15.0f), glm::vec3(4.5f, 0.8f, 0.0f), glm::vec3(0, 1, 0));
    // Rows start at y 4.2 and drop 2 units per font: 4.2, 2.2, 0.2.
    float row = 4.2f;
    for (const char* name : kFonts) {
        auto font = geometryFont(name);
        ASSERT_TRUE(font) << name;
        String text("Toruna 42!", font);
        auto line = std::make_shared<BaselineLinear>();
        // A straight baseline one unit long. mAbsolute keeps its default, so the glyphs sit at pen
        // positions rather than being stretched over the line.
        line->mLength = 1.0f;
        text.mBaseline = line;
        const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, row, 0.0f)),
                                           glm::vec3(1.4f));
        text.render(projection * view, place, glm::vec4(1.0f, 0.6f, 0.2f, 1.0f), nullptr);
        row -= 2.0f;
    }
    // The game's spline baseline, text laid over its whole length.
    auto spline = std::make_shared<BaselineSpline>();
    spline->mControlPoints = {{{0, 0, 0}, {0, 1, 0}, 1}, {{0, 2, 0}, {0, 1, 0}, 2}, {{4, 0, 0}, {0, 1, 0}, 1},
                              {{8, 2, 0}, {0, 1, 0}, 2}, {{8, 0, 0}, {0, 1, 0}, 1}};
    // update() runs after the control points are set and before the string renders on the spline.
    spline->update();
    auto font = geometryFont("comic.ttf");
    String curved("TORUNA along a spline", font);
    curved.mBaseline = spline;
    // Relative layout maps the whole string onto the baseline's length instead of placing glyphs
    // at pen positions.
    curved.mAbsolute = false;
    curved.render(projection * view, glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, -3.5f, 0.0f)),
                  glm::vec4(0.4f, 0.9f, 1.0f, 1.0f), nullptr);
    // Depth testing and culling are switched off again so they do not carry into later drawing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // At least one pixel in fifty must show ink; at 1000 by 700 that is more than 14000.
    EXPECT_GT(inkIn(0, 0, width, height), width * height / 50);
    saveArtifact("look-geometry-fonts", width, height);
}

TEST_F(FontLookGL, GeometryFontDrawsItsMeshesAndLeavesItsArrayBound)
{
    // Captures standard output so the last check can require that building and drawing printed
    // nothing.
    CapturedStdout out;
    auto first = geometryFont("comic.ttf");
    auto second = geometryFont("comic.ttf");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "geometry fonts are not cached";
    auto font = std::dynamic_pointer_cast<GeometryFont>(first);
    ASSERT_TRUE(font && font->mMeshVAO && font->mShaderProgram);
    EXPECT_TRUE(font->mShaderProgram->getShaderProgram()) << "FontGeometry shaders build";
    // Every glyph has a geometry entry. The space has no vertices to draw, while A has some.
    EXPECT_EQ(font->mGeometryGlyphs.size(), font->mGlyphs.size());
    EXPECT_EQ(font->getGeometryGlyph(' ').mCount, 0);
    EXPECT_GT(font->getGeometryGlyph('A').mCount, 0);

    const int width = 200, height = 100;
    TestSupport::RenderTarget target(width, height);
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Maps x from -0.2 to 2.2 onto 200 pixels, so one unit is 200 / 2.4, about 83 pixels, and x 0
    // lies 0.2 units from the left edge.
    const glm::mat4 projection = glm::ortho(-0.2f, 2.2f, -0.3f, 1.3f, -10.0f, 10.0f);
    String text("A A", first);
    text.render(projection, glm::mat4(1.0f), glm::vec4(1.0f), nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    // After rendering, the font's own vertex array is still bound; it is unbound further down.
    EXPECT_EQ(GLuint(bound), font->mMeshVAO->getObjectName());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Two glyphs left and right of the space; nothing where the space is.
    const float perUnit = float(width) / 2.4f;
    const float a = font->mGlyphs['A'].mAdvance, space = font->mGlyphs[' '].mAdvance;
    // The first A starts at x 0, 0.2 units in. The sampled box covers 80 % of its advance, from
    // pixel row 10 to row 90.
    EXPECT_GT(inkIn(int(0.2f * perUnit), 10, int(a * perUnit * 0.8f), 80), 200);
    // The gap starts 0.1 units past A's advance and is 0.2 units narrower than the space. It spans
    // the full height and must stay empty.
    EXPECT_EQ(inkIn(int((0.2f + a + 0.1f) * perUnit), 0, int((space - 0.2f) * perUnit), height), 0);
    EXPECT_GT(inkIn(int((0.2f + a + space) * perUnit), 10, int(a * perUnit * 0.8f), 80), 200);
    // Unbinds the array so later GL calls do not change the font's vertex array state.
    glBindVertexArray(0);

    // Flat fonts: covers only; and no mesh at all.
    auto flat = std::dynamic_pointer_cast<GeometryFont>(geometryFont("comic.ttf", true, {}));
    auto none = std::dynamic_pointer_cast<GeometryFont>(geometryFont("comic.ttf", false, {}));
    ASSERT_TRUE(flat && none);
    // Without walls, A keeps only its cover triangles: fewer vertices than with the profile, yet
    // more than none.
    EXPECT_LT(flat->getGeometryGlyph('A').mCount, font->getGeometryGlyph('A').mCount);
    EXPECT_GT(flat->getGeometryGlyph('A').mCount, 0);
    EXPECT_EQ(none->getGeometryGlyph('A').mCount, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(out.text(), "");
}

} // namespace

// The GUI renderer on a real context: a small menu screen drawn into a framebuffer,
// checked pixel by pixel and saved among the test artifacts.
#include "GLTestEnvironment.h"
#include "GuiPicture.h"

#include "Font/FontDataControlFileFT2.h"
#include "Font/String.h"
#include "GUI/ComboBoxOptionDataController.h"
#include "GUI/GuiBar.h"
#include "GUI/GuiButton.h"
#include "GUI/GuiComboBox.h"
#include "GUI/GuiDefaultFont.h"
#include "GUI/GuiFlowLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiRenderer.h"
#include "GUI/GuiString.h"
#include "Kit/Animations/AnimationManager.h"
#include "Kit/Base/Settings.h"
#include "Kit/Kit.h"
#include "Settings/AttributeManager.h"
#include "Settings/Enum.h"
#include "Settings/Settings.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// Size of the render target in pixels. The pixel helpers below map GUI units onto it.
const int kWidth = 400;
const int kHeight = 300;
// Opaque black, the colour left wherever nothing is drawn.
const glm::u8vec4 kClear(0, 0, 0, 255);
const glm::vec4 kPanelColor(0.1f, 0.2f, 0.6f, 1.0f);
const glm::vec4 kBarColor(0.0f, 1.0f, 0.0f, 1.0f);

using GuiTest::guiProjection;

// Writes the whole target into the test artifact folder as name.png and returns the path, so
// failures can name the picture.
std::string saveArtifact(const std::string& name)
{
    return GuiTest::savePicture(TORUNA_TEST_ARTIFACTS, name, kWidth, kHeight);
}

// Pixels of a rectangle given in GUI units (y downwards), shrunk by a margin of pixels.
struct Area
{
    // x0 and y0 are the lower left corner in framebuffer pixels, and x1 and y1 lie just past the
    // area, so x1 - x0 is its width.
    int x0, y0, x1, y1;
};

// GUI y runs down, framebuffer y up, so the rectangle's bottom edge 1 - y - height becomes y0. For
// y 0.1 and height 0.2, that gives rows from about 210 up to 270 of 300. int() truncates.
Area pixelsOf(const Rect& r, int margin = 0)
{
    return {int(r.x * kWidth) + margin, int((1.0f - r.y - r.height) * kHeight) + margin,
            int((r.x + r.width) * kWidth) - margin, int((1.0f - r.y) * kHeight) - margin};
}

// Reads one pixel at the fractions fx across and fy down the rectangle, with the y axis flipped
// the same way as in pixelsOf.
glm::u8vec4 at(const Rect& r, float fx, float fy)
{
    return TestSupport::readPixel(int((r.x + r.width * fx) * kWidth), int((1.0f - r.y - r.height * fy) * kHeight));
}

// How many pixels of the area satisfy the test.
template <typename Test>
int count(const Area& a, Test test)
{
    int n = 0;
    // Four bytes per pixel in RGBA order. The i + 3 bound takes only whole pixels.
    const std::vector<std::uint8_t> pixels = TestSupport::readPixels(a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        n += test(glm::u8vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3])) ? 1 : 0;
    return n;
}

bool isPanel(glm::u8vec4 p)
{
    // The panel colour in 8 bits, rounded by adding 0.5 before truncation: 0.6 · 255 + 0.5 = 153.5
    // becomes 153. A difference of up to 3 still counts as the panel.
    return TestSupport::near(p, glm::u8vec4(kPanelColor * 255.0f + 0.5f), 3);
}

class GuiRendererGL : public ::testing::Test
{
public:
    // Runs once for the suite. It starts Kit, points resources at the test data folder and
    // registers the FreeType loader for ttf files, so the quad, shaders and default font can load.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kit::init());
        Kit::Base::Settings::the()->setResourcePath(std::string(TORUNA_TEST_DATA_DIR) + "/");
        FontDataControlFileFactory::the()->registerType("ttf", &FontDataControlFileFT2::creator);
    }

protected:
    // Clears animations before and after each test, so no fade from another test changes colours
    // here.
    void SetUp() override { Kit::Animations::AnimationManager::clear(); }
    void TearDown() override { Kit::Animations::AnimationManager::clear(); }

    // Draws the screen's elements onto a cleared black target. Depth test and face culling are off
    // while drawing, so no quad is dropped, and culling is restored afterwards. Any GL error
    // during the draw fails the test.
    void draw(GuiRenderer& renderer, const GuiMenuScreen& screen)
    {
        target.bind();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.renderObjects(screen.mElements);
        glEnable(GL_CULL_FACE);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    TestSupport::RenderTarget target{kWidth, kHeight};
};

// Records the drawing steps it is asked for.
class RecordingRenderer : public GuiRenderer
{
public:
    // Records the step instead of drawing.
    void renderBackground(const std::shared_ptr<GuiObject>& o) override { note("background", o); }
    void renderBar(const std::shared_ptr<GuiBar>& o) override { note("bar", o); }
    void renderButton(const std::shared_ptr<GuiButton>& o) override
    {
        note("button", o);
        // Calls the base as well, so the parts it draws for the button are recorded too.
        GuiRenderer::renderButton(o);
    }
    void renderComboBox(const std::shared_ptr<GuiComboBox>& o) override
    {
        note("combo", o);
        GuiRenderer::renderComboBox(o);
    }
    void renderString(const std::shared_ptr<GuiString>& o) override { note("string", o); }
    void renderPanel(const std::shared_ptr<GuiPanel>& o) override
    {
        note("panel", o);
        // The base draws the panel's children, so they appear in the steps after the panel.
        GuiRenderer::renderPanel(o);
    }

    std::vector<std::string> steps;

private:
    void note(const char* step, const std::shared_ptr<GuiObject>& o)
    {
        // One entry per call: the step's kind and the object's mName.
        steps.push_back(std::string(step) + " " + o->mName);
    }
};

} // namespace

// Each widget produces a step for its most specific kind only. The root's background comes before
// its panel step. The hidden panel and its child produce none. A plain object produces a
// background step only when mDrawBackground is set, and the null entry is skipped.
TEST_F(GuiRendererGL, EachWidgetIsDrawnAsTheFirstKindItIs)
{
    RecordingRenderer renderer;
    ASSERT_TRUE(renderer.isComplete()) << "Quad.obj and the GUI shaders load";
    auto root = std::make_shared<GuiPanel>("Root");
    root->mDrawBackground = true;
    root->addChild(std::make_shared<GuiBar>("GuiRendererGL.Bar"));
    root->addChild(std::make_shared<GuiButton>("Press"));
    root->addChild(std::make_shared<GuiComboBox>(nullptr, GuiComboBox::eHorizontal, "Choice"));
    root->addChild(std::make_shared<GuiString>("Text", "GuiRendererGL.Text", nullptr));
    auto hidden = std::make_shared<GuiPanel>("Hidden");
    hidden->mVisible = false;
    hidden->mDrawBackground = true;
    hidden->addChild(std::make_shared<GuiString>("Never", "GuiRendererGL.Never", nullptr));
    root->addChild(hidden);
    auto plain = std::make_shared<GuiObject>("Plain");
    plain->mDrawBackground = true;
    root->addChild(plain);
    root->addChild(std::make_shared<GuiObject>("Nothing"));
    // The null entry checks that the renderer skips empty slots.
    renderer.renderObjects(std::vector<std::shared_ptr<GuiObject>>{root, nullptr});
    EXPECT_EQ(renderer.steps,
              (std::vector<std::string>{"background Root", "panel Root", "bar Object", "button String: ",
                                        "string String: ", "combo String: ChoiceAttrib",
                                        "string String: ChoiceAttrib", "string String: GuiRendererGL.Text",
                                        "background Plain"}));
}

TEST_F(GuiRendererGL, MenuScreenShowsPanelLabelsAndBar)
{
    GuiRenderer renderer;
    ASSERT_TRUE(renderer.isComplete());
    renderer.setProjection(guiProjection());
    ASSERT_TRUE(GuiDefaultFont::get()) << "Optimus.ttf loads";

    auto panel = std::make_shared<GuiPanel>("Panel");
    panel->mDrawBackground = true;
    panel->mNormalColorPalette.background = panel->mColorPalette.background = kPanelColor;
    // Fixed size 0.7 by 0.85, centred by the alignment below: x = (1 - 0.7) / 2 = 0.15.
    panel->setSizeMode(0);
    panel->setSize({0, 0, 0.7f, 0.85f});
    panel->setLayout(std::make_shared<GuiFlowLayout>(1, 0.015f));
    panel->setAlignment(1, 1);

    auto title = std::make_shared<GuiString>("TORUNA", "GuiRendererGL.Title", nullptr);
    title->setScale(0.1f);
    title->setAlignment(1, 0);
    auto play = std::make_shared<GuiButton>("Play");
    play->setScale(0.07f);
    auto options = std::make_shared<GuiButton>("Options");
    options->setScale(0.07f);
    options->mDrawBackground = true;
    options->mColorPalette.background = glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
    auto quality = std::make_shared<Enum<int>>();
    quality->add("Low", 0)->add("Highest quality", 1);
    // Registered with value 1, so the combo box shows the entry that value was added under.
    Settings<int>::the()->registerSetting("GuiRendererGL_Quality", 1, quality);
    auto combo = std::make_shared<GuiComboBox>(std::make_unique<ComboBoxOptionDataController<int>>("GuiRendererGL_Quality"),
                                               GuiComboBox::eHorizontal, "Quality");
    combo->setScale(0.06f);
    auto hidden = std::make_shared<GuiString>("Hidden", "GuiRendererGL.Hidden", nullptr);
    hidden->setScale(0.07f);
    hidden->mDrawBackground = true;
    hidden->mColorPalette.background = glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
    hidden->mVisible = false;
    auto bar = std::make_shared<GuiBar>("GuiRendererGL.Fill");
    bar->setSize({0, 0, 0.5f, 0.05f});
    bar->mNormalColorPalette.foreground = bar->mColorPalette.foreground = kBarColor;
    for (const auto& child : std::vector<std::shared_ptr<GuiObject>>{title, play, options, combo, hidden, bar})
        panel->addChild(child);
    GuiMenuScreen screen;
    screen.attachGuiElement(panel);
    // Gives Play the focus, which starts its fade to red.
    play->select(nullptr);
    screen.updateLayout();
    // Half the bar's value, so half its width is filled.
    AttributeManager::get<float>("GuiRendererGL.Fill")->set(0.5f);
    // 500 ms completes the focus fade, so Play is drawn fully red.
    Kit::Animations::AnimationManager::update(500);

    draw(renderer, screen);
    const std::string picture = saveArtifact("menu-screen");
    SCOPED_TRACE(picture);

    // The panel fills its rectangle, centred; outside it the clear colour stays.
    const Rect& p = panel->mClientRect;
    EXPECT_NEAR(p.x, 0.15f, 1e-6);
    EXPECT_TRUE(isPanel(at(p, 0.02f, 0.98f)));
    EXPECT_TRUE(isPanel(at(p, 0.98f, 0.02f)));
    EXPECT_TRUE(TestSupport::near(TestSupport::readPixel(5, 5), kClear));
    EXPECT_TRUE(TestSupport::near(TestSupport::readPixel(kWidth - 5, kHeight - 5), kClear));

    // Labels show their text inside their rectangles: white title, red focused button.
    const auto white = [](glm::u8vec4 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const auto red = [](glm::u8vec4 c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const int titleInk = count(pixelsOf(title->mClientRect), white);
    EXPECT_GT(titleInk, 200) << "the title shows";
    // Ink covering less than half the rectangle shows glyphs rather than a filled box.
    EXPECT_LT(titleInk, count(pixelsOf(title->mClientRect), [](glm::u8vec4) { return true; }) / 2) << "as glyphs";
    EXPECT_GT(count(pixelsOf(play->mClientRect), red), 100) << "the focused button is red";
    EXPECT_EQ(count(pixelsOf(play->mClientRect), white), 0);
    // A button with a background: the fill, then the caption over it.
    const auto yellow = [](glm::u8vec4 c) { return c.r > 240 && c.g > 240 && c.b < 20; };
    // A margin of one pixel keeps the neighbours' edge pixels out of the count.
    const Area optionsArea = pixelsOf(options->mClientRect, 1);
    EXPECT_GT(count(optionsArea, yellow), 0);
    EXPECT_GT(count(optionsArea, white), 50);
    // The combo box shows its option like a label.
    EXPECT_GT(count(pixelsOf(combo->mClientRect), white), 50);
    // The hidden label leaves the panel's colour.
    const Area hiddenArea = pixelsOf(hidden->mClientRect, 1);
    // Every pixel of the hidden label's area must still be the panel colour.
    EXPECT_EQ(count(hiddenArea, isPanel), (hiddenArea.x1 - hiddenArea.x0) * (hiddenArea.y1 - hiddenArea.y0));
    // The bar is filled as far as its value: half of it green, the rest the panel's.
    const Rect& b = bar->mClientRect;
    // Checked first, so the sample at 0.75 below lands on the panel, not outside it.
    ASSERT_LE(b.y + b.height, p.y + p.height) << "the bar lies inside the panel";
    EXPECT_TRUE(TestSupport::near(at(b, 0.25f, 0.5f), glm::u8vec4(0, 255, 0, 255)));
    EXPECT_TRUE(isPanel(at(b, 0.75f, 0.5f)));
}


// Without setProjection, GUI units are taken as clip coordinates, so the unit square covers x and
// y 0 to 1, the upper right quarter with y up.
TEST_F(GuiRendererGL, WithoutAProjectionRectanglesAreInClipCoordinates)
{
    GuiRenderer renderer;
    auto plain = std::make_shared<GuiObject>("Plain");
    plain->mDrawBackground = true;
    plain->mColorPalette.background = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    GuiMenuScreen screen;
    screen.attachGuiElement(plain);
    draw(renderer, screen);
    // The unit square is the upper right quarter of the target.
    EXPECT_TRUE(TestSupport::near(TestSupport::readPixel(kWidth * 3 / 4, kHeight * 3 / 4), glm::u8vec4(255, 128, 0, 255)));
    EXPECT_TRUE(TestSupport::near(TestSupport::readPixel(kWidth / 4, kHeight / 4), kClear));
    EXPECT_TRUE(TestSupport::near(TestSupport::readPixel(kWidth * 3 / 4, kHeight / 4), kClear));
}

TEST_F(GuiRendererGL, LabelsWithoutAFontShareTheLoadedDefaultFont)
{
    // With nullptr for the font, both labels get the default font, loaded once and shared. Text
    // measured with it gives a non-zero width.
    GuiString first("one", "", nullptr);
    GuiButton second("two");
    ASSERT_TRUE(first.mString->mFont);
    EXPECT_EQ(first.mString->mFont, second.mString->mFont);
    EXPECT_GT(first.mClientRect.width, 0.0f);
}

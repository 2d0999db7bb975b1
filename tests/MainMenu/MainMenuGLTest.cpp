// The main menu's screens drawn by the GUI renderer with the game's fonts; the
// pictures go among the test artifacts.
#include "GLTestEnvironment.h"
#include "../GUI/GuiPicture.h"
#include "../StateSystem/NullStateManager.h"

#include "Font/FontDataControlFileFT2.h"
#include "Font/TextureFontControlFile.h"
#include "Font/String.h"
#include "GUI/GuiButton.h"
#include "GUI/GuiDefaultFont.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiRenderer.h"
#include "GUI/GuiString.h"
#include "Keyboard.h"
#include "Kit/Animations/AnimationManager.h"
#include "Kit/Base/Settings.h"
#include "Kit/Kit.h"
#include "Mouse.h"
#include "Settings/AttributeManager.h"
#include "Settings/SettingsTable.h"
#include "StateSystem/StateManager.h"
#include "StateSystem/TorunaStateMainMenu.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Window size in pixels; ink maps GUI units, 0 to 1 on each axis, onto it.
const int kWidth = 640;
const int kHeight = 480;

using GuiTest::guiProjection;

std::string saveArtifact(const std::string& name)
{
    // Returns a string, which the first test passes to SCOPED_TRACE so that a failing check names
    // the saved picture.
    return GuiTest::savePicture(TORUNA_TEST_ARTIFACTS, name, kWidth, kHeight);
}

// Pixels of a widget's rectangle that pass the test.
template <typename Test>
int ink(const GUI::GuiObject& object, Test test)
{
    // GUI rectangles run with y downwards from the top, while pixel rows are read from the bottom,
    // so y is flipped: a rect at y 0.1 with height 0.2 reads rows int(0.7 * 480) = 336 up to
    // int(0.9 * 480) = 432.
    const GUI::Rect& r = object.mClientRect;
    const int x0 = int(r.x * kWidth), x1 = int((r.x + r.width) * kWidth);
    const int y0 = int((1.0f - r.y - r.height) * kHeight), y1 = int((1.0f - r.y) * kHeight);
    const std::vector<std::uint8_t> pixels = TestSupport::readPixels(x0, y0, x1 - x0, y1 - y0);
    int n = 0;
    // Four bytes per pixel, read as RGBA; the i + 3 bound stops the loop before a partial pixel.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        n += test(glm::u8vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3])) ? 1 : 0;
    return n;
}

class FontFrontend : public MainMenuFrontend
{
public:
    // Loads the real font files the menu asks for, setting the control's grid resolution to 2
    // before creating the font.
    std::shared_ptr<Font> loadFont(const std::string& file) override
    {
        TextureFontControlFile control(file);
        control.mGridResolution = 2;
        return control.create();
    }
};

class MainMenuGL : public ::testing::Test
{
public:
    // Runs once for the whole suite: Kit is initialised, resources resolve from the test data
    // directory, ttf files load through FreeType, and the settings table is registered before any
    // menu is built.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kit::init());
        Kit::Base::Settings::the()->setResourcePath(std::string(TORUNA_TEST_DATA_DIR) + "/");
        FontDataControlFileFactory::the()->registerType("ttf", &FontDataControlFileFT2::creator);
        registerSettingsTable();
    }

protected:
    // Animations are global, so they are cleared on both sides of each test to keep one test from
    // animating another's widgets.
    void SetUp() override { Kit::Animations::AnimationManager::clear(); }
    void TearDown() override { Kit::Animations::AnimationManager::clear(); }

    // Lays the screen out and advances the global animations by 1000 before drawing, then draws
    // only the screen's elements onto the cleared target.
    void draw(GUI::GuiRenderer& renderer, GUI::GuiMenuScreen& screen)
    {
        screen.updateLayout();
        Kit::Animations::AnimationManager::update(1000);
        target.bind();
        // Depth testing and face culling are off for the flat GUI quads; culling is switched back
        // on once the draw is done.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // The menu background's gradient stands behind the screens.
        glClearColor(0.05f, 0.08f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.renderObjects(screen.mElements);
        glEnable(GL_CULL_FACE);
        // Any GL error raised during the frame fails the test.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    TestSupport::RenderTarget target{kWidth, kHeight};
};

} // namespace

TEST_F(MainMenuGL, ScreensShowTheirTextsWithTheFocusInRed)
{
    GUI::GuiRenderer renderer;
    ASSERT_TRUE(renderer.isComplete());
    renderer.setProjection(guiProjection());
    ASSERT_TRUE(GUI::GuiDefaultFont::get()) << "Optimus.ttf loads";
    NullStateManager manager(std::make_shared<Keyboard>(), std::make_shared<Mouse>());
    TorunaStateMainMenu menu(&manager, nullptr, nullptr, nullptr, std::make_unique<FontFrontend>());

    // Thresholds that sort each pixel as near-white or strong red; any other colour, such as the
    // background, matches neither.
    const auto white = [](glm::u8vec4 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const auto red = [](glm::u8vec4 c) { return c.r > 200 && c.g < 60 && c.b < 60; };

    draw(renderer, *menu.mMainScreen);
    SCOPED_TRACE(saveArtifact("main-menu"));
    auto* start = menu.mMainScreen->getSelectedItem();
    ASSERT_NE(start, nullptr);
    // The focused button must show red and no white pixel at all, so focus recolours the whole
    // label rather than only part of it.
    EXPECT_GT(ink(*start, red), 100) << "the focused button is red";
    EXPECT_EQ(ink(*start, white), 0);
    auto& panel = dynamic_cast<GUI::GuiPanel&>(*menu.mMainScreen->mElements.at(0));
    EXPECT_GT(ink(*panel.mChildren.front(), white), 500) << "the heading shows";
    EXPECT_GT(ink(*panel.mChildren.back(), white), 100) << "Quit shows";
    // The panel's centre must sit at 0.5 within 1e-4 on both axes, so the panel is centred in the
    // window.
    EXPECT_NEAR(panel.mClientRect.x + panel.mClientRect.width / 2, 0.5f, 1e-4) << "centred";
    EXPECT_NEAR(panel.mClientRect.y + panel.mClientRect.height / 2, 0.5f, 1e-4);

    draw(renderer, *menu.mOptionsScreen);
    saveArtifact("options");
    // Highscore lines are filled before the highscore screen is drawn, so the picture shows text;
    // i = 0 gives " 1. PLAYER0  9000" and i = 9 gives " 10. PLAYER9  2700".
    for (int i = 0; i < 10; ++i)
        AttributeManager::get<std::string>("AttrOnlineHighscoreText" + std::to_string(i))
            ->set(" " + std::to_string(i + 1) + ". PLAYER" + std::to_string(i) + "  " + std::to_string(9000 - i * 700));
    // i = 2 gives " 3. ME 3000".
    for (int i = 0; i < 3; ++i)
        AttributeManager::get<std::string>("AttrLocalHighscoreText" + std::to_string(i))
            ->set(" " + std::to_string(i + 1) + ". ME " + std::to_string(5000 - i * 1000));
    draw(renderer, *menu.mHighscoreScreen);
    saveArtifact("highscore");
    draw(renderer, *menu.mCreditsScreen);
    saveArtifact("credits");
    // The credits screen's selected item is expected to be its Back button, so some of its pixels
    // must be red.
    EXPECT_GT(ink(*menu.mCreditsScreen->getSelectedItem(), red), 20) << "Back is focused";
    draw(renderer, *menu.mWiiScreen);
    saveArtifact("wii");
}

// Every screen, laid out, stands whole on the screen with its heading clear of
// the window's edges; a heading wider than the screen at its scale is made to
// fit and keeps its text.
TEST_F(MainMenuGL, EveryScreenFitsTheWindowWithItsHeadingClearOfTheEdges)
{
    GUI::GuiRenderer renderer;
    renderer.setProjection(guiProjection());
    NullStateManager manager(std::make_shared<Keyboard>(), std::make_shared<Mouse>());
    TorunaStateMainMenu menu(&manager, nullptr, nullptr, nullptr, std::make_unique<FontFrontend>());
    const auto white = [](glm::u8vec4 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // Each entry pairs a screen with the heading text expected as its panel's first child.
    const struct
    {
        const char* name;
        std::shared_ptr<GUI::GuiMenuScreen> screen;
        const char* heading;
    } screens[] = {{"main", menu.mMainScreen, "T O R U N A"}, {"wii", menu.mWiiScreen, "Connect a WiiMote"},
                   {"options", menu.mOptionsScreen, "Options"}, {"highscore", menu.mHighscoreScreen, "Highscore"},
                   {"credits", menu.mCreditsScreen, "Credits"}};
    // A margin of 0.02 of the window, about 13 pixels at 640 wide.
    constexpr float kMargin = 0.02f;
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        draw(renderer, *s.screen);
        auto& panel = dynamic_cast<GUI::GuiPanel&>(*s.screen->mElements.at(0));
        auto& heading = dynamic_cast<GUI::GuiString&>(*panel.mChildren.front());
        EXPECT_EQ(heading.mString->mText, s.heading);
        const GUI::Rect& h = heading.mClientRect;
        // The heading must stay at least the margin from the left, right and top edges; its bottom
        // edge is not checked.
        EXPECT_GE(h.x, kMargin) << "heading from x " << h.x;
        EXPECT_LE(h.x + h.width, 1.0f - kMargin) << "heading to x " << h.x + h.width;
        EXPECT_GE(h.y, kMargin) << "heading from y " << h.y;
        EXPECT_GT(ink(heading, white), 300) << "the heading shows";
        const GUI::Rect& p = panel.mClientRect;
        // The whole panel must lie inside the unit square of the window.
        EXPECT_GE(p.x, 0.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.x + p.width, 1.0f);
        EXPECT_LE(p.y + p.height, 1.0f);
    }
}

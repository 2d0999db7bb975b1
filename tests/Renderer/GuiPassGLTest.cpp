// Pixel tests of the GUI pass: a widget tree drawn in place over the colour of
// slot 0 in the fixed top-left frame, the set left alone, the culling state,
// and the choice of screen.
#include "RendererGLFixture.h"

#include "CapturedStdout.h"
#include "Font/FontDataControlFileFT2.h"
#include "Font/String.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiString.h"
#include "Renderer/RendererGui.h"

using namespace RendererTest;
using TestSupport::CapturedStdout;

namespace {

const glm::vec4 kRed(1, 0, 0, 1);
const glm::vec4 kBlue(0, 0, 1, 1);
constexpr int kWidth = RendererGL::kWidth;
constexpr int kHeight = RendererGL::kHeight;

// A soft diagonal gradient that no widget colour matches.
glm::vec4 backdrop(int x, int y)
{
    return glm::vec4(0.1f + 0.3f * float(x) / kWidth, 0.2f, 0.1f + 0.3f * float(y) / kHeight, 1.0f);
}

bool closeTo(glm::vec4 a, glm::vec4 b, float tolerance = 2e-3f)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(tolerance)));
}

// A flat widget over the rectangle (GUI units, y downwards).
std::shared_ptr<GUI::GuiObject> block(const GUI::Rect& rect, glm::vec4 colour, bool visible = true)
{
    auto object = std::make_shared<GUI::GuiObject>("Block");
    object->mClientRect = rect;
    object->mDrawBackground = true;
    object->mColorPalette.background = object->mNormalColorPalette.background = colour;
    object->mVisible = visible;
    return object;
}

class GuiPassGL : public RendererGL
{
public:
    static void SetUpTestSuite()
    {
        RendererGL::SetUpTestSuite();
        FontDataControlFileFactory::the()->registerType("ttf", &FontDataControlFileFT2::creator);
    }

protected:
    static std::shared_ptr<TextureSet> sceneSet() { return RendererGL::sceneSet(paint(backdrop)); }
};

TEST_F(GuiPassGL, DrawsTheWidgetTreeOverSlotZeroInTheTopLeftFrame)
{
    auto set = sceneSet();
    const auto slots = set->mTextures;
    RendererGui gui;
    auto screen = std::make_shared<GUI::GuiMenuScreen>();
    // A red block in the top-left quarter, a hidden blue one over everything,
    // and a white label across the middle.
    screen->attachGuiElement(block({0.0f, 0.0f, 0.25f, 0.25f}, kRed));
    screen->attachGuiElement(block({0.0f, 0.0f, 1.0f, 1.0f}, kBlue, false));
    auto label = std::make_shared<GUI::GuiString>("TORUNA", "GuiPassGL.Title", nullptr);
    label->mClientRect = {0.25f, 0.4f, 0.5f, 0.2f};
    screen->attachGuiElement(label);
    gui.setMenuScreen(screen);

    glDisable(GL_CULL_FACE);
    gui.render(set, 0.016f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "culling is on again after the pass";
    EXPECT_EQ(set->mTextures, slots) << "the pass draws in place and changes no slot";

    const Picture out = read(texture("DeferredTexture2"));
    save(out, "gui-over-scene");
    // Rows are bottom-up: the top-left quarter is x < 40, y >= 90.
    int red = 0, backdropKept = 0, white = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::vec4 c = out.at(x, y);
            if (x < 40 && y >= 90) {
                red += closeTo(c, kRed);
            } else if (y < 48 || y >= 72) {
                ++outside;
                backdropKept += closeTo(c, glm::vec4(glm::vec3(backdrop(x, y)), 1.0f), 1e-3f) ||
                                closeTo(c, backdrop(x, y), 1e-3f);
            } else if (x >= 40 && x < 120) {
                white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            }
        }
    EXPECT_EQ(red, 40 * 30) << "the block fills exactly the top-left quarter";
    EXPECT_EQ(backdropKept, outside) << "no widget, no change; the hidden one draws nothing";
    EXPECT_GT(white, 100) << "the label's glyphs show in its rectangle";
    EXPECT_LT(white, 80 * 24 / 2) << "as glyphs, not as a box";
}

TEST_F(GuiPassGL, AWholeScreenWidgetCoversTheTargetAndAnEmptyScreenNothing)
{
    auto set = sceneSet();
    RendererGui gui;
    // The constructor's own screen is empty: the image stays as it was.
    gui.render(set, 0.016f);
    const Picture before = read(texture("DeferredTexture2"));
    int unchanged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            unchanged += closeTo(before.at(x, y), backdrop(x, y), 1e-3f);
    EXPECT_EQ(unchanged, kWidth * kHeight);

    gui.addObject(block({0.0f, 0.0f, 1.0f, 1.0f}, kBlue));
    gui.render(set, 5.0f);
    const Picture after = read(texture("DeferredTexture2"));
    int blue = 0;
    for (const glm::vec4& c : after.pixels)
        blue += closeTo(c, kBlue);
    EXPECT_EQ(blue, kWidth * kHeight);
}

TEST_F(GuiPassGL, DrawsIntoWhatSlotZeroHoldsNowAndKeepsAScreenAgainstAnEmptyOne)
{
    auto set = sceneSet();
    RendererGui gui;
    auto first = std::make_shared<GUI::GuiMenuScreen>();
    first->attachGuiElement(block({0.5f, 0.5f, 0.5f, 0.5f}, kRed));
    gui.setMenuScreen(first);
    gui.updateTextures(set); // wired on "DeferredTexture2"

    // Slot 0 moved on since the wiring: the pass follows it.
    set->mTextures[TextureSet::eColor] = texture("DeferredTexture1");
    upload(texture("DeferredTexture1"), paint(backdrop));
    upload(texture("DeferredTexture2"), paint(backdrop));
    {
        CapturedStdout out;
        gui.setMenuScreen(nullptr);
        EXPECT_EQ(out.count("RendererGui::setMenuScreen: no screen given, the screen shown so far stays"), 1)
            << out.text();
    }
    EXPECT_EQ(gui.getMenuScreen(), first);
    gui.render(set, 0.016f);
    const Picture drawn = read(texture("DeferredTexture1"));
    const Picture old = read(texture("DeferredTexture2"));
    save(drawn, "gui-bottom-right");
    // The red block sits in the bottom-right quarter: x >= 80, y < 60 (bottom-up).
    EXPECT_TRUE(closeTo(drawn.at(120, 30), kRed));
    EXPECT_TRUE(closeTo(drawn.at(79, 30), backdrop(79, 30), 1e-3f));
    EXPECT_TRUE(closeTo(drawn.at(120, 60), backdrop(120, 60), 1e-3f));
    EXPECT_TRUE(closeTo(old.at(120, 30), backdrop(120, 30), 1e-3f)) << "the texture of the old wiring is untouched";

    // Another screen: only that one is drawn from now on.
    auto second = std::make_shared<GUI::GuiMenuScreen>();
    second->attachGuiElement(block({0.0f, 0.0f, 0.1f, 0.1f}, kBlue));
    gui.setMenuScreen(second);
    upload(texture("DeferredTexture1"), paint(backdrop));
    gui.render(set, 0.016f);
    const Picture next = read(texture("DeferredTexture1"));
    EXPECT_TRUE(closeTo(next.at(5, kHeight - 5), kBlue));
    EXPECT_TRUE(closeTo(next.at(120, 30), backdrop(120, 30), 1e-3f));

    // Nothing in slot 0: nothing drawn, said once.
    auto empty = std::make_shared<TextureSet>();
    CapturedStdout out;
    gui.render(empty, 0.016f);
    gui.render(empty, 0.016f);
    EXPECT_EQ(out.count("no colour image in the texture set, no GUI drawn"), 1) << out.text();
}

} // namespace

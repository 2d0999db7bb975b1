/*
 * Checks a plain GuiObject: its defaults, focus through select, onEnter and onLeave, and the
 * colour fades those changes start. The fades are animations run by the AnimationManager, which
 * the fixture's frames helper advances. The tests confirm that each fade ends on the palette of
 * the current focus state. They also confirm that no animation outlives its fade or its object.
 */
#include "GuiTestSupport.h"

#include "GUI/GuiObject.h"
#include "Kit/Animations/AnimationManager.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::colorNear;

namespace {

// The default normal foreground.
const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// The default highlighted foreground.
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

class GuiObjectTest : public GuiTest::GuiFixture
{
};

} // namespace

TEST_F(GuiObjectTest, NewObjectIsAWhiteUnitSquareWithoutFocus)
{
    GuiObject object("Thing");
    EXPECT_EQ(object.mName, "Thing");
    EXPECT_FLOAT_EQ(object.mClientRect.x, 0.0f);
    EXPECT_FLOAT_EQ(object.mClientRect.y, 0.0f);
    EXPECT_FLOAT_EQ(object.mClientRect.width, 1.0f);
    EXPECT_FLOAT_EQ(object.mClientRect.height, 1.0f);
    EXPECT_EQ(object.mSizeMode, 1);
    EXPECT_TRUE(colorNear(object.mColorPalette.foreground, kWhite));
    EXPECT_TRUE(colorNear(object.mColorPalette.background, glm::vec4(0.0f)));
    EXPECT_TRUE(colorNear(object.mHighlightedColorPalette.foreground, kRed));
    EXPECT_TRUE(object.mVisible);
    EXPECT_FALSE(object.mHighlighted);
    EXPECT_FALSE(object.mSelectable);
    EXPECT_FALSE(object.mDrawBackground);
    EXPECT_EQ(object.mParent, nullptr);
    EXPECT_EQ(object.getSelectedObject(), nullptr);
    // A plain object gives the identity transform for any rectangle.
    for (const Rect& r : {Rect{0, 0, 1, 1}, Rect{0.3f, 0.2f, 0.1f, 5.0f}})
        EXPECT_EQ(object.getClientRectTransform(r), glm::mat4(1.0f));
    std::vector<GuiObject*> selectable;
    // An object that cannot take focus adds nothing to the selectable list.
    object.addSelectableObjects(selectable);
    EXPECT_TRUE(selectable.empty());
}

TEST_F(GuiObjectTest, FocusFollowsTheHighlightFlag)
{
    GuiObject previous("Previous");
    GuiObject object("Object");
    object.select(nullptr); // no previous object: only enters this one
    EXPECT_TRUE(object.mHighlighted);
    EXPECT_EQ(object.getSelectedObject(), &object);
    // Selecting another object with this one as the previous makes this one leave and the other
    // enter.
    previous.select(&object);
    EXPECT_FALSE(object.mHighlighted);
    EXPECT_EQ(object.getSelectedObject(), nullptr);
    EXPECT_EQ(previous.getSelectedObject(), &previous);
}

TEST_F(GuiObjectTest, HighlightFadesToRedOverHalfASecondWithASineEase)
{
    GuiObject object("Object");
    // Entering starts the fade but changes no colour before a frame runs.
    object.onEnter();
    EXPECT_TRUE(colorNear(object.mColorPalette.foreground, kWhite)); // nothing before the first frame
    // 250 ms of the 500 ms fade is half the time, eased to sin(0.5 · π/2) = 0.7071. Green and blue
    // fall from 1 to 1 - 0.7071 = 0.2929.
    frames(1, 250);
    // sin(π/4) ≈ 0.7071 of the way from white to red: green and blue fall to 0.2929.
    EXPECT_TRUE(colorNear(object.mColorPalette.foreground, glm::vec4(1.0f, 0.29289f, 0.29289f, 1.0f), 1e-4f));
    // A long last frame ends exactly on the highlighted palette.
    frames(1, 400);
    EXPECT_EQ(object.mColorPalette, object.mHighlightedColorPalette);
    // The finished fade leaves the manager empty.
    EXPECT_EQ(Kit::Animations::AnimationManager::size(), 0u);
}

TEST_F(GuiObjectTest, TheLatestFocusChangeDecidesTheEndPalette)
{
    struct Case
    {
        const char* name;
        bool enterFirst;
    };
    for (const Case& c : {Case{"enter then leave", true}, Case{"leave then enter", false}}) {
        SCOPED_TRACE(c.name);
        GuiObject object("Object");
        if (!c.enterFirst) {
            // In this case the object is fully highlighted first (50 frames of 10), so the leave
            // has a fade to start from.
            object.onEnter();
            frames(50, 10);
        }
        c.enterFirst ? object.onEnter() : object.onLeave();
        frames(10, 20);
        c.enterFirst ? object.onLeave() : object.onEnter();
        frames(10, 20);
        // Between the two fades: the earlier one is done, the later one still runs.
        frames(40, 20);
        // Whichever of enter and leave came last fixes the palette the object ends on.
        EXPECT_EQ(object.mColorPalette, c.enterFirst ? object.mNormalColorPalette : object.mHighlightedColorPalette);
        EXPECT_EQ(Kit::Animations::AnimationManager::size(), 0u);
    }
}

TEST_F(GuiObjectTest, ColorSettersFadeTowardsThePaletteOfTheFocusState)
{
    const glm::vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    GuiObject object("Object");
    // With the object not focused, setColor fades the current foreground to green.
    object.setColor(green);
    frames(1, 500);
    EXPECT_TRUE(colorNear(object.mColorPalette.foreground, green));

    object.onEnter();
    object.setHighlightedForegroundColor(blue);
    // Changing the normal colour while highlighted only stores it.
    object.setNormalForegroundColor(kWhite); // still highlighted: stays on the way to blue
    frames(1, 500);
    EXPECT_TRUE(colorNear(object.mColorPalette.foreground, blue));
    EXPECT_TRUE(colorNear(object.mNormalColorPalette.foreground, kWhite));
    // Background and third colour are never touched by the setters.
    EXPECT_TRUE(colorNear(object.mColorPalette.background, glm::vec4(0.0f)));
    EXPECT_TRUE(colorNear(object.mColorPalette.third, kWhite));
}

TEST_F(GuiObjectTest, AWidgetDestroyedDuringItsFadeIsNotWrittenAnymore)
{
    auto object = std::make_unique<GuiObject>("Short-lived");
    object->onEnter();
    object->setColor(kRed);
    frames(1, 100);
    // Two fades run: one from onEnter, one from setColor.
    EXPECT_EQ(Kit::Animations::AnimationManager::size(), 2u);
    object.reset(); // the sanitizer build catches any write into the freed palette
    frames(1, 100);
    // Destroying the object removes its fades by the next frame.
    EXPECT_EQ(Kit::Animations::AnimationManager::size(), 0u);
}

TEST_F(GuiObjectTest, ArrowKeysWithoutAParentLeaveTheFocus)
{
    GuiObject object("Alone");
    object.select(nullptr);
    object.onLeft();
    object.onRight();
    object.onUp();
    object.onDown();
    object.onSelect();
    object.onChar('x');
    object.onBackSpace();
    // Without a parent, none of these inputs moves the focus or clears the highlight.
    EXPECT_TRUE(object.mHighlighted);
}

TEST_F(GuiObjectTest, SettersForSizeModeSizeAndAlignment)
{
    GuiObject object("Object");
    // Only width and height are taken from the rectangle.
    object.setSize({0.7f, 0.8f, 0.25f, 0.5f});
    EXPECT_FLOAT_EQ(object.mClientRect.width, 0.25f);
    EXPECT_FLOAT_EQ(object.mClientRect.height, 0.5f);
    EXPECT_FLOAT_EQ(object.mClientRect.x, 0.0f); // the position is the layout's
    object.setSizeMode(0);
    // The first argument is the horizontal alignment, the second the vertical.
    object.setAlignment(1, 2);
    EXPECT_EQ(object.mSizeMode, 0);
    EXPECT_EQ(object.mHorizontalAlignment, 1);
    EXPECT_EQ(object.mVerticalAlignment, 2);
}

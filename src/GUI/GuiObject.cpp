/*
 * Gives every widget its default behaviour. A focus change fades the drawn palette towards the
 * highlighted or normal palette through the widget's own animation controller, and arrow keys
 * climb to the parent panel, which picks the next object. The layout and size hooks do nothing
 * here; panels fill them in.
 */
#include "GUI/GuiObject.h"

#include "GUI/GuiAnimationManagerDefaultAnimated.h"
#include "GUI/GuiPanel.h"

namespace GUI {

GuiObject::GuiObject(std::string name)
    : mName(std::move(name)), mAnimationController(std::make_shared<GuiAnimationManagerDefaultAnimated>())
{
}

GuiObject::~GuiObject() = default;

void GuiObject::addSelectableObjects(std::vector<GuiObject*>& objects)
{
    if (mSelectable)
        objects.push_back(this);
}

glm::mat4 GuiObject::getClientRectTransform(const Rect&)
{
    return glm::mat4(1.0f);
}

void GuiObject::onEnter()
{
    mHighlighted = true;
    mAnimationController->animateColorChange(mColorPalette, mHighlightedColorPalette);
}

void GuiObject::onLeave()
{
    mHighlighted = false;
    mAnimationController->animateColorChange(mColorPalette, mNormalColorPalette);
}

void GuiObject::onSelect() {}

void GuiObject::onLeft()
{
    // The object both starts the move and holds the focus; without a parent the key does nothing.
    selectNextLeft(this, this);
}

void GuiObject::onRight()
{
    selectNextRight(this, this);
}

void GuiObject::onUp()
{
    selectNextUp(this, this);
}

void GuiObject::onDown()
{
    selectNextDown(this, this);
}

void GuiObject::onChar(char) {}

void GuiObject::onBackSpace() {}

GuiObject* GuiObject::getSelectedObject()
{
    return mHighlighted ? this : nullptr;
}

void GuiObject::select(GuiObject* previous)
{
    // The previous object leaves before this one enters, so passing this object itself ends with
    // it highlighted.
    if (previous)
        previous->onLeave();
    onEnter();
}

void GuiObject::selectNextUp(GuiObject*, GuiObject* current)
{
    // The child argument is replaced by this object, so the parent looks for it among its own
    // children.
    if (mParent)
        mParent->selectNextUp(this, current);
}

void GuiObject::selectNextDown(GuiObject*, GuiObject* current)
{
    if (mParent)
        mParent->selectNextDown(this, current);
}

void GuiObject::selectNextRight(GuiObject*, GuiObject* current)
{
    if (mParent)
        mParent->selectNextRight(this, current);
}

void GuiObject::selectNextLeft(GuiObject*, GuiObject* current)
{
    if (mParent)
        mParent->selectNextLeft(this, current);
}

void GuiObject::updateLayout() {}

void GuiObject::updateSize() {}

void GuiObject::setNormalForegroundColor(const glm::vec4& color)
{
    mNormalColorPalette.foreground = color;
    animateToCurrentPalette();
}

void GuiObject::setHighlightedForegroundColor(const glm::vec4& color)
{
    mHighlightedColorPalette.foreground = color;
    animateToCurrentPalette();
}

void GuiObject::setSizeMode(int sizeMode)
{
    mSizeMode = sizeMode;
    // This call is empty in this class; a panel overrides it to run its layout again.
    updateLayout();
}

void GuiObject::setSize(const Rect& size)
{
    mClientRect.width = size.width;
    mClientRect.height = size.height;
}

void GuiObject::setAlignment(int horizontal, int vertical)
{
    mHorizontalAlignment = horizontal;
    mVerticalAlignment = vertical;
    updateLayout();
}

void GuiObject::animateToCurrentPalette()
{
    // The target follows the focus flag, so changing the palette that is not in use still restarts
    // the fade towards the one that is.
    mAnimationController->animateColorChange(mColorPalette,
                                             mHighlighted ? mHighlightedColorPalette : mNormalColorPalette);
}

} // namespace GUI

#pragma once

#include "GUI/GuiAnimationController.h"
#include "GUI/GuiColorPalette.h"
#include "GUI/Rect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace GUI {

class GuiPanel;

// The base of every widget: the rectangle its parent's layout gives it, where it is
// drawn, its palettes (the drawn one fades between the normal and the highlighted one),
// its focus flags and the link to its panel.
//
// The owner configures a widget by writing its public fields (alignment, visibility,
// selectability, fixed sizes) or through the setters; a change takes effect at the next
// layout run or draw. The highlight flag is the keyboard focus.
class GuiObject
{
public:
    explicit GuiObject(std::string name);
    virtual ~GuiObject();

    GuiObject(const GuiObject&) = delete;
    GuiObject& operator=(const GuiObject&) = delete;

    // Appends this object when it may take the focus; panels add their subtree.
    virtual void addSelectableObjects(std::vector<GuiObject*>& objects);
    virtual glm::mat4 getClientRectTransform(const Rect& rect);

    // Focus: entering highlights the object and fades to the highlighted palette,
    // leaving fades back to the normal one.
    virtual void onEnter();
    virtual void onLeave();
    // Enter pressed on the focused object.
    virtual void onSelect();
    // Arrow keys: by default they ask the parent panel to move the focus.
    virtual void onLeft();
    virtual void onRight();
    virtual void onUp();
    virtual void onDown();
    virtual void onChar(char c);
    virtual void onBackSpace();

    // The focused object of this subtree, or null.
    virtual GuiObject* getSelectedObject();
    // Takes the focus from `previous` (may be null).
    virtual void select(GuiObject* previous);

    // Moves the focus from `child` (where the move starts) to the next object in that
    // direction; `current` holds the focus and leaves when another object takes it.
    virtual void selectNextUp(GuiObject* child, GuiObject* current);
    virtual void selectNextDown(GuiObject* child, GuiObject* current);
    virtual void selectNextRight(GuiObject* child, GuiObject* current);
    virtual void selectNextLeft(GuiObject* child, GuiObject* current);

    virtual void updateLayout();
    virtual void updateSize();

    // The foreground colour without focus; the palette fades towards the palette that
    // fits the focus state.
    void setNormalForegroundColor(const glm::vec4& color);
    // The foreground colour with focus; the same fade.
    void setHighlightedForegroundColor(const glm::vec4& color);
    // The same as setNormalForegroundColor.
    void setColor(const glm::vec4& color) { setNormalForegroundColor(color); }

    // 1: the size follows the content; any other value keeps the size as set. Lays the
    // object out again.
    void setSizeMode(int sizeMode);
    // Sets width and height; the position is the layout's. No new layout run.
    void setSize(const Rect& size);
    // 0 start (left, top), 1 centre, 2 end (right, bottom) inside the parent's cell;
    // other values put the object at 0. Lays the object out again.
    void setAlignment(int horizontal, int vertical);

    std::string mName;
    Rect mRect{0.0f, 0.0f, 1.0f, 1.0f};
    Rect mClientRect{0.0f, 0.0f, 1.0f, 1.0f};
    int mSizeMode = 1;
    int mHorizontalAlignment = 0;
    int mVerticalAlignment = 0;
    glm::mat4 mTargetTransform{1.0f};
    glm::vec3 mAnimatedSize{0.0f};
    glm::mat4 mModelTransform{1.0f};
    std::shared_ptr<GuiAnimationController> mAnimationController;
    GuiColorPalette mColorPalette;
    GuiColorPalette mNormalColorPalette;
    GuiColorPalette mHighlightedColorPalette{{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    // The panel that holds the object, not owning; cleared when that panel goes.
    GuiPanel* mParent = nullptr;
    bool mVisible = true;
    bool mHighlighted = false;
    bool mSelectable = false;
    bool mDrawBackground = false;

protected:
    // Fades the drawn palette towards the one that fits the focus state.
    void animateToCurrentPalette();
};

} // namespace GUI

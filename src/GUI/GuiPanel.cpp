/*
 * Makes a panel the node of the widget tree that owns children, runs its layout over them and
 * moves the keyboard focus among them. Arrow keys reach moveFocus from a child. It follows
 * mDirectionGraph, which the layout builds in child order, skips children that cannot take focus,
 * and hands the move to the parent panel when the graph gives no neighbour. addChild and setLayout
 * run the layout again, so the graph's indices follow the order of mChildren.
 */
#include "GUI/GuiPanel.h"

#include "GUI/GuiFlowLayout.h"

#include <algorithm>

namespace GUI {

namespace {

bool canTakeFocus(const GuiObject& object)
{
    return object.mSelectable && object.mVisible;
}

} // namespace

GuiPanel::GuiPanel(const std::string& name) : GuiObject(name), mLayout(std::make_shared<GuiFlowLayout>(1, 0.0f))
{
    // Panels are selectable by default, so they join selectable lists and can be the target of a
    // move, which select then passes down to a child.
    mSelectable = true;
}

GuiPanel::~GuiPanel()
{
    // Children that live on elsewhere must not reach back into a panel that is gone.
    for (const auto& child : mChildren)
        if (child->mParent == this)
            child->mParent = nullptr;
}

void GuiPanel::setLayout(const std::shared_ptr<GuiLayout>& layout)
{
    if (!layout)
        return;
    mLayout = layout;
    updateLayout();
}

void GuiPanel::addChild(const std::shared_ptr<GuiObject>& child)
{
    if (!child)
        return;
    child->mParent = this;
    mChildren.push_back(child);
    updateLayout();
}

void GuiPanel::addSelectableObjects(std::vector<GuiObject*>& objects)
{
    GuiObject::addSelectableObjects(objects);
    for (const auto& child : mChildren)
        child->addSelectableObjects(objects);
}

GuiObject* GuiPanel::getSelectedObject()
{
    // The panel's own highlight flag is not consulted; the first child subtree in order that
    // reports a focus wins.
    for (const auto& child : mChildren)
        if (GuiObject* selected = child->getSelectedObject())
            return selected;
    return nullptr;
}

void GuiPanel::select(GuiObject* previous)
{
    // A childless panel takes the focus itself. Otherwise the first child that can take it does,
    // and when none can, nothing changes and previous keeps it.
    if (mChildren.empty()) {
        GuiObject::select(previous);
        return;
    }
    for (const auto& child : mChildren) {
        if (canTakeFocus(*child)) {
            child->select(previous);
            return;
        }
    }
}

void GuiPanel::selectNextUp(GuiObject* child, GuiObject* current)
{
    moveFocus(Direction::Up, child, current);
}

void GuiPanel::selectNextDown(GuiObject* child, GuiObject* current)
{
    moveFocus(Direction::Down, child, current);
}

void GuiPanel::selectNextRight(GuiObject* child, GuiObject* current)
{
    moveFocus(Direction::Right, child, current);
}

void GuiPanel::selectNextLeft(GuiObject* child, GuiObject* current)
{
    moveFocus(Direction::Left, child, current);
}

int GuiPanel::neighbour(const GuiDirectionGraphNode& node, Direction direction)
{
    switch (direction) {
    case Direction::Up:
        return node.up;
    case Direction::Down:
        return node.down;
    case Direction::Right:
        return node.right;
    case Direction::Left:
        return node.left;
    }
    return -1;
}

void GuiPanel::passToParent(Direction direction, GuiObject* current)
{
    if (!mParent)
        return;
    GuiPanel& parent = *mParent;
    switch (direction) {
    case Direction::Up:
        parent.selectNextUp(this, current);
        break;
    case Direction::Down:
        parent.selectNextDown(this, current);
        break;
    case Direction::Right:
        parent.selectNextRight(this, current);
        break;
    case Direction::Left:
        parent.selectNextLeft(this, current);
        break;
    }
}

void GuiPanel::moveFocus(Direction direction, GuiObject* child, GuiObject* current)
{
    std::vector<GuiObject*> children;
    children.reserve(mChildren.size());
    int index = -1;
    for (const auto& c : mChildren) {
        if (c.get() == child)
            index = static_cast<int>(children.size());
        children.push_back(c.get());
    }
    // The move did not start from a child of this panel, so the focus enters the panel from
    // outside through select.
    if (index < 0) {
        select(current);
        return;
    }

    // A graph that does not describe the children (a layout that builds none) has
    // no neighbours; a walk never takes more steps than there are children.
    const auto nodeCount = static_cast<int>(std::min(mDirectionGraph.size(), children.size()));
    auto next = [&](int from) {
        if (from < 0 || from >= nodeCount)
            return -1;
        const int to = neighbour(mDirectionGraph[static_cast<std::size_t>(from)], direction);
        return to >= 0 && to < nodeCount ? to : -1;
    };

    int candidate = next(index);
    // There is no neighbour from here, so the move goes up, with this panel as the child whose
    // neighbour the parent looks for.
    if (candidate < 0) {
        passToParent(direction, current);
        return;
    }
    // Hidden or unselectable children are stepped over in the same direction: with down links 0 to
    // 1 to 2 and child 1 hidden, moving down from 0 selects 2. The step limit ends a walk along a
    // cycle, and a walk that ends without a target leaves the focus where it was.
    for (std::size_t steps = 0; candidate >= 0 && steps < children.size(); ++steps) {
        GuiObject* target = children[static_cast<std::size_t>(candidate)];
        if (canTakeFocus(*target)) {
            target->select(current);
            return;
        }
        candidate = next(candidate);
    }
}

void GuiPanel::updateLayout()
{
    // Children are sized first because a panel that fits its content reads their sizes; the layout
    // then places them, and only then does each child lay out its own subtree in its new
    // rectangle.
    for (const auto& child : mChildren)
        child->updateSize();
    updateSize();
    mLayout->layout(*this, mChildren, mDirectionGraph);
    for (const auto& child : mChildren)
        child->updateLayout();
}

void GuiPanel::updateSize()
{
    // Only mode 1 fits the content, and only width and height are written, so the position stays
    // the parent layout's.
    if (mSizeMode != 1)
        return;
    const glm::vec2 size = mLayout->size(*this, mChildren);
    mClientRect.width = size.x;
    mClientRect.height = size.y;
}

} // namespace GUI

#pragma once

#include "GUI/GuiDirectionGraphNode.h"
#include "GUI/GuiLayout.h"
#include "GUI/GuiObject.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace GUI {

// The container widget: owns its children in insertion order, and its layout sizes it,
// places the children and links them for the arrow keys (the direction graph). A panel
// that gets the focus passes it on to its first child that is selectable and visible.
class GuiPanel : public GuiObject
{
public:
    explicit GuiPanel(const std::string& name);
    ~GuiPanel() override;

    // Replaces the layout and lays the panel out again; null is ignored.
    void setLayout(const std::shared_ptr<GuiLayout>& layout);
    // Makes this panel the child's parent, appends it and lays the panel out again.
    // Null is ignored.
    void addChild(const std::shared_ptr<GuiObject>& child);

    void addSelectableObjects(std::vector<GuiObject*>& objects) override;
    GuiObject* getSelectedObject() override;
    void select(GuiObject* previous) override;
    void selectNextUp(GuiObject* child, GuiObject* current) override;
    void selectNextDown(GuiObject* child, GuiObject* current) override;
    void selectNextRight(GuiObject* child, GuiObject* current) override;
    void selectNextLeft(GuiObject* child, GuiObject* current) override;
    // Sizes the children, the panel, places the children, then lays them out.
    void updateLayout() override;
    void updateSize() override;

    std::shared_ptr<GuiLayout> mLayout;
    std::list<std::shared_ptr<GuiObject>> mChildren;
    std::vector<GuiDirectionGraphNode> mDirectionGraph;

private:
    enum class Direction { Up, Down, Right, Left };
    void moveFocus(Direction direction, GuiObject* child, GuiObject* current);
    static int neighbour(const GuiDirectionGraphNode& node, Direction direction);
    void passToParent(Direction direction, GuiObject* current);
};

} // namespace GUI

#pragma once

#include "GUI/Rect.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <list>
#include <memory>
#include <vector>

namespace Kit::OpenGL {
class ShaderProgramObject;
class VertexArrayObject;
template <typename T>
class UniformValue;
} // namespace Kit::OpenGL

namespace GUI {

class GuiBar;
class GuiButton;
class GuiComboBox;
class GuiObject;
class GuiPanel;
class GuiString;

// Draws widget trees with OpenGL into the bound framebuffer: flat rectangles in one
// colour (backgrounds and bars) with the quad model "Quad.obj" and the program "GUI",
// and texts through their fonts. Widget rectangles are in GUI units; the projection
// maps them onto the target. Sets no blending, depth or viewport state of its own (the
// fonts blend their glyphs).
//
// Every step is virtual, so a subclass can replace any single one.
class GuiRenderer
{
public:
    // Loads the quad and the program; needs a current OpenGL context. Missing files are
    // logged, and the renderer then draws no rectangles.
    GuiRenderer();
    virtual ~GuiRenderer();

    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    virtual void renderBackground(const std::shared_ptr<GuiObject>& object);
    virtual void renderObjects(const std::vector<std::shared_ptr<GuiObject>>& objects);
    virtual void renderObjects(const std::list<std::shared_ptr<GuiObject>>& objects);
    // Skips invisible widgets with their subtrees; draws the background where asked,
    // then the first kind the widget is: bar, button, combo box, label, panel.
    virtual void renderObject(const std::shared_ptr<GuiObject>& object);
    // The bar's filled part, as long as its value tells, in the foreground colour.
    virtual void renderBar(const std::shared_ptr<GuiBar>& bar);
    virtual void renderButton(const std::shared_ptr<GuiButton>& button);
    virtual void renderComboBox(const std::shared_ptr<GuiComboBox>& comboBox);
    // The text stretched over the label's rectangle, its base line at 0.7 of the height.
    virtual void renderString(const std::shared_ptr<GuiString>& label);
    virtual void renderPanel(const std::shared_ptr<GuiPanel>& panel);

    void setProjection(const glm::mat4& projection);
    void setView(const glm::mat4& view);
    const glm::mat4& getProjection() const { return mProjection; }

    // True when the quad and the program loaded.
    bool isComplete() const;

private:
    void fillRect(const Rect& rect, const glm::vec4& color);

    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mQuad;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mProgram;
    std::shared_ptr<Kit::OpenGL::UniformValue<glm::vec4>> mColorUniform;
    std::shared_ptr<Kit::OpenGL::UniformValue<glm::mat4>> mProjectionUniform;
    std::shared_ptr<Kit::OpenGL::UniformValue<glm::mat4>> mModelViewUniform;
    glm::mat4 mProjection{1.0f};
    glm::mat4 mView{1.0f};
};

} // namespace GUI

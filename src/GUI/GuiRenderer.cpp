/*
 * Draws widget trees. renderObject picks one drawing step by the widget's runtime type, and panels
 * recurse into their children in list order, so later children draw over earlier ones. Flat
 * rectangles go through fillRect, which maps the model quad onto the widget rectangle and sets the
 * colour and model-view uniforms before drawing. Texts are drawn by their own font strings with
 * the projection held here. The projection uniform holds projection times view, and either setter
 * refreshes it.
 */
#include "GUI/GuiRenderer.h"

#include "Font/String.h"
#include "GUI/GuiBar.h"
#include "GUI/GuiButton.h"
#include "GUI/GuiComboBox.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/MultiFileManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

using namespace Kit::OpenGL;

namespace GUI {

namespace {

// The widget matrix: the unit square onto the rectangle.
glm::mat4 widgetMatrix(const Rect& rect)
{
    // Maps the unit-square point (u, v) to (x + u times width, y + v times height); for Rect{10,
    // 20, 100, 30} the corner (1, 1) lands at (110, 50).
    return glm::translate(glm::mat4(1.0f), glm::vec3(rect.x, rect.y, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(rect.width, rect.height, 1.0f));
}

// The quad model spans -1 to 1; this maps it onto the unit square at depth -1.
glm::mat4 quadMatrix()
{
    // Scaling by 0.5 takes -1..1 to -0.5..0.5, and the shift moves that to 0..1.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, -1.0f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
}

} // namespace

GuiRenderer::GuiRenderer()
    : mQuad(VertexArrayObjectControlFile("Quad.obj").create()), mColorUniform(std::make_shared<Uniform4f>()),
      mProjectionUniform(std::make_shared<UniformMatrix4f>()), mModelViewUniform(std::make_shared<UniformMatrix4f>())
{
    ShaderProgramControlFiles files("GUI");
    // The program is set up with the quad's attribute locations, so the mesh's attributes line up
    // with its inputs.
    if (mQuad)
        files.attributeLocations(mQuad->getAttributeLocations());
    auto program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(files);
    if (program)
        mProgram = ShaderProgramObjectControl(program)
                       .uniform("uColor", mColorUniform)
                       .uniform("uProjection", mProjectionUniform)
                       .uniform("uModelView", mModelViewUniform)
                       .create();
}

GuiRenderer::~GuiRenderer() = default;

bool GuiRenderer::isComplete() const
{
    return mQuad && mProgram;
}

void GuiRenderer::setProjection(const glm::mat4& projection)
{
    mProjection = projection;
    // The uniform always holds the product, so projection and view may be set in either order.
    mProjectionUniform->setValue(mProjection * mView);
}

void GuiRenderer::setView(const glm::mat4& view)
{
    mView = view;
    mProjectionUniform->setValue(mProjection * mView);
}

void GuiRenderer::renderObjects(const std::vector<std::shared_ptr<GuiObject>>& objects)
{
    for (const auto& object : objects)
        renderObject(object);
}

void GuiRenderer::renderObjects(const std::list<std::shared_ptr<GuiObject>>& objects)
{
    for (const auto& object : objects)
        renderObject(object);
}

void GuiRenderer::renderObject(const std::shared_ptr<GuiObject>& object)
{
    if (!object || !object->mVisible)
        return;
    if (object->mDrawBackground)
        renderBackground(object);
    // renderButton and renderComboBox pass their widget on as a GuiString pointer, so both kinds
    // are labels and must be tested before GuiString to reach their own steps. A widget of none of
    // these kinds draws only its background.
    if (auto bar = std::dynamic_pointer_cast<GuiBar>(object))
        renderBar(bar);
    else if (auto button = std::dynamic_pointer_cast<GuiButton>(object))
        renderButton(button);
    else if (auto comboBox = std::dynamic_pointer_cast<GuiComboBox>(object))
        renderComboBox(comboBox);
    else if (auto label = std::dynamic_pointer_cast<GuiString>(object))
        renderString(label);
    else if (auto panel = std::dynamic_pointer_cast<GuiPanel>(object))
        renderPanel(panel);
}

void GuiRenderer::renderBackground(const std::shared_ptr<GuiObject>& object)
{
    fillRect(object->mClientRect, object->mColorPalette.background);
}

void GuiRenderer::renderBar(const std::shared_ptr<GuiBar>& bar)
{
    Rect filled = bar->mClientRect;
    // The value is clamped to 0..1 and the fill grows from the left edge: width 200 with value
    // 0.25 fills 50, value 1.5 fills 200 and a negative value fills nothing.
    filled.width *= std::clamp(bar->value(), 0.0f, 1.0f);
    fillRect(filled, bar->mColorPalette.foreground);
}

void GuiRenderer::renderButton(const std::shared_ptr<GuiButton>& button)
{
    renderString(button);
}

void GuiRenderer::renderComboBox(const std::shared_ptr<GuiComboBox>& comboBox)
{
    renderString(comboBox);
}

void GuiRenderer::renderString(const std::shared_ptr<GuiString>& label)
{
    const glm::vec2 size = label->getStringSize();
    // An empty text (or a label without a font) has no glyphs to place.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return;
    // Font units onto the unit square: the text's width to 1, its base line to 0.7 of
    // the height, rising towards smaller y.
    glm::mat4 text(1.0f);
    text[0][0] = 1.0f / size.x;
    text[1][1] = -1.0f / size.y;
    // With a text size of (200, 50), font point (100, 35) maps to (0.5, 0.0), and the left end of
    // the base line maps to (0, 0.7).
    text[3] = glm::vec4(0.0f, 0.7f, -1.0f, 1.0f);
    label->mString->render(mProjection, widgetMatrix(label->mClientRect) * text, label->mColorPalette.foreground,
                           nullptr);
}

void GuiRenderer::renderPanel(const std::shared_ptr<GuiPanel>& panel)
{
    renderObjects(panel->mChildren);
}

void GuiRenderer::fillRect(const Rect& rect, const glm::vec4& color)
{
    // Without both the quad and the program no rectangle is drawn; texts are drawn regardless.
    if (!isComplete())
        return;
    mColorUniform->setValue(color);
    mModelViewUniform->setValue(widgetMatrix(rect) * quadMatrix());
    mProgram->use();
    mQuad->render();
}

} // namespace GUI

/*
 * Draws a menu screen's widgets over the colour image of slot 0 through its own framebuffer, so
 * the set's slots stay untouched. The constructor points the framebuffer at a registry placeholder
 * and hands the GUI renderer its fixed projection. Each render rewires the framebuffer to slot 0
 * through updateTextures, then draws the top-level elements of whichever screen setMenuScreen last
 * installed. addObject appends to that current screen only.
 */
#include "Renderer/RendererGui.h"

#include "GPUProfiler.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiRenderer.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/Utils/Log.h"
#include "Renderer/TextureSet.h"
#include "Settings/Settings.h"

using namespace Kit::OpenGL;

glm::mat4 RendererGui::projection()
{
    // The columns map (x, y, z) to (2x - 1, 1 - 2y, z): (0, 0) lands on (-1, 1), the top-left clip
    // corner, and (1, 1) lands on (1, -1).
    return glm::mat4(glm::vec4(2, 0, 0, 0), glm::vec4(0, -2, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(-1, 1, 0, 1));
}

RendererGui::RendererGui()
    : mFrameBuffer(std::make_shared<FrameBufferObject>()), mMenuScreen(std::make_shared<GUI::GuiMenuScreen>()),
      mGuiRenderer(std::make_shared<GUI::GuiRenderer>())
{
    // A placeholder until the first wiring (or render) points it at slot 0.
    if (auto placeholder = TextureSet::Registry::the()->query("DeferredTexture3"))
        mFrameBuffer->attachColorTexture("fFragData0", placeholder);
    mGuiRenderer->setProjection(projection());
}

RendererGui::~RendererGui() = default;

void RendererGui::setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen)
{
    if (!screen) {
        Kit::Utils::warning() << "RendererGui::setMenuScreen: no screen given, the screen shown so far stays"
                              << std::endl;
        return;
    }
    mMenuScreen = screen;
}

void RendererGui::addObject(const std::shared_ptr<GUI::GuiObject>& object)
{
    // mMenuScreen is never empty, because the constructor makes one and setMenuScreen refuses
    // null, so no check is needed here.
    mMenuScreen->attachGuiElement(object);
}

void RendererGui::updateTextures(std::shared_ptr<TextureSet> set)
{
    if (const auto& colour = set->mTextures[TextureSet::eColor])
        mFrameBuffer->attachColorTexture("fFragData0", colour);
}

void RendererGui::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("Text");
    if (!set->mTextures[TextureSet::eColor]) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << "Text::render: no colour image in the texture set, no GUI drawn" << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    // Rewired every frame because earlier passes may have put a different texture into slot 0.
    updateTextures(set);
    mFrameBuffer->bind();
    glDisable(GL_CULL_FACE);
    mGuiRenderer->renderObjects(mMenuScreen->mElements);
    glEnable(GL_CULL_FACE);
    // With -debug the log tells what the screen says, for players' reports and
    // the end-to-end tests.
    if (Settings<bool>::the()->get("MODES_DEBUG_ACTIVE"))
        mScreenReport.frame(*mMenuScreen, GUI::GuiScreenReport::Clock::now());
}

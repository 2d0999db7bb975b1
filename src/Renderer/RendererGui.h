#pragma once

#include "GUI/GuiScreenReport.h"
#include "Renderer/Renderer.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace GUI {
class GuiMenuScreen;
class GuiObject;
class GuiRenderer;
} // namespace GUI

namespace Kit::OpenGL {
class FrameBufferObject;
} // namespace Kit::OpenGL

// Draws the widgets of a menu screen (HUD, game-over screen, main-menu pages)
// over the current colour image, in place: its framebuffer writes into the
// texture that slot 0 holds when it draws, so it takes no pool target and
// leaves every slot as it was.
//
// The GUI's frame is fixed: (0, 0) is the top-left corner, (1, 1) the
// bottom-right one, y grows downwards and z passes through unchanged.
class RendererGui : public Renderer
{
public:
    // The projection of the GUI frame: (x, y, z) to the clip position
    // (2x - 1, 1 - 2y, z).
    static glm::mat4 projection();

    RendererGui();
    ~RendererGui() override;

    // Draws the screen's top-level widgets into slot 0, with culling off during
    // the draw and on afterwards. Sets no viewport, blending or depth state.
    // Nothing in slot 0: nothing is drawn (one warning). With the setting
    // MODES_DEBUG_ACTIVE the screen's texts go to the debug channel
    // (GUI::GuiScreenReport).
    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    // Points the framebuffer at the texture of slot 0; changes no slot.
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    // Shows this screen from the next render on. An empty pointer keeps the
    // screen shown so far, with a warning.
    void setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen);
    // Appends the object to the screen shown.
    void addObject(const std::shared_ptr<GUI::GuiObject>& object);

    const std::shared_ptr<GUI::GuiMenuScreen>& getMenuScreen() const { return mMenuScreen; }

private:
    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mFrameBuffer;
    std::shared_ptr<GUI::GuiMenuScreen> mMenuScreen;
    std::shared_ptr<GUI::GuiRenderer> mGuiRenderer;
    bool mWarnedEmptyInput = false;
    GUI::GuiScreenReport mScreenReport;
};

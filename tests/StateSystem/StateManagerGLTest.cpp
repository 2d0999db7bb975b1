/*
 * Checks against a live GL context that the state manager resizes its deferred textures to the
 * screen size held in the settings. The test looks at the size each texture object stores and at
 * the width GL reports for level 0. It also checks that a zero width or height leaves the last
 * good size in place. TextureStateManager supplies two textures of different formats, so the
 * resize is seen to reach more than one entry.
 */
#include "Kit/OpenGL/Texture.h"
#include "Settings/Settings.h"
#include "StateSystem/StateManager.h"

#include "GLTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class TextureStateManager : public StateManager
{
public:
    // Both constructor arguments are null because this test touches only the deferred textures.
    TextureStateManager() : StateManager(nullptr, nullptr) {}
    void createSettings() override {}
    void createRenderers() override {}
    void createScenes() override {}
    void createStates() override {}
    void createDeferredTextures() override
    {
        for (GLenum format : {GL_RGBA8, GL_RGBA16F}) {
            auto texture = std::make_shared<Kit::OpenGL::Texture>(GL_TEXTURE_2D);
            texture->setInternalFormat(format);
            texture->setFormat(GL_RGBA);
            // RGBA8 is paired with unsigned bytes and RGBA16F with floats, so each allocation gets
            // a matching pixel type.
            texture->setType(format == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT);
            // The textures start at 32 by 16, so reading 320 by 200 afterwards proves the resize
            // ran.
            texture->setSize(32, 16);
            mDeferredTextures.push_back(texture);
        }
    }
    void restartGame(bool, bool, bool) override {}
    const auto& textures() const { return mDeferredTextures; }
};

} // namespace

TEST(StateManagerGL, ResizesEveryDeferredTextureToTheScreen)
{
    TextureStateManager manager;
    manager.createDeferredTextures();
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", 320);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", 200);
    manager.resizeDeferredTextures();
    for (const auto& texture : manager.textures()) {
        EXPECT_EQ(texture->getWidth(), 320);
        EXPECT_EQ(texture->getHeight(), 200);
        texture->bind();
        GLint width = 0;
        // After the bind, this reads the width GL itself holds, not only the wrapper's own field.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 320);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A minimised window reports a zero width or height: the textures keep their size.
    for (auto [width, height] : {std::pair{0u, 200u}, std::pair{320u, 0u}, std::pair{0u, 0u}}) {
        Settings<unsigned int>::the()->set("GFX_ScreenWidth", width);
        Settings<unsigned int>::the()->set("GFX_ScreenHeight", height);
        manager.resizeDeferredTextures();
        for (const auto& texture : manager.textures()) {
            EXPECT_EQ(texture->getWidth(), 320);
            EXPECT_EQ(texture->getHeight(), 200);
        }
    }
}

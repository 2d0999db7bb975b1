#include "Renderer/FullscreenTexturePool.h"

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/OpenGL/Tools.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Settings/Settings.h"

#include <algorithm>

using namespace Kit::OpenGL;

// The order matters: create recognises the depth texture by comparing pointers with kNames[0], and
// clear attaches index 1 first.
const char* const FullscreenTexturePool::kNames[9] = {
    "DepthBuffer",      "DeferredTexture0",           "DeferredTexture1",
    "DeferredTexture2", "DeferredTexture3",           "DeferredTexture4",
    "DeferredTextureAfterImage0", "DeferredTextureAfterImage1", "LaneColor"};

namespace {
struct ScreenSize {
    GLsizei width;
    GLsizei height;
};

ScreenSize screenSize()
{
    auto settings = Settings<unsigned int>::the();
    return {static_cast<GLsizei>(settings->get("GFX_ScreenWidth")),
            static_cast<GLsizei>(settings->get("GFX_ScreenHeight"))};
}
} // namespace

const std::vector<std::shared_ptr<Texture>>& FullscreenTexturePool::create()
{
    ScreenSize size = screenSize();
    if (size.width <= 0 || size.height <= 0) {
        Kit::Utils::warning() << "FullscreenTexturePool::create: screen size " << size.width << " x "
                              << size.height << ", making the textures 1 x 1 until the window has a size"
                              << std::endl;
        size = {std::max<GLsizei>(size.width, 1), std::max<GLsizei>(size.height, 1)};
    }
    TextureControl depth;
    depth.size(size.width, size.height)
        .internalFormat(GL_DEPTH24_STENCIL8)
        .target(GL_TEXTURE_2D)
        .format(GL_DEPTH_STENCIL)
        .type(GL_UNSIGNED_INT_24_8)
        .minFilter(GL_LINEAR)
        .magFilter(GL_LINEAR)
        .wrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    TextureControl colour;
    colour.size(size.width, size.height)
        .internalFormat(GL_RGBA16F)
        .target(GL_TEXTURE_RECTANGLE)
        .format(GL_RGBA)
        .type(GL_FLOAT)
        .minFilter(GL_LINEAR)
        .magFilter(GL_LINEAR);

    auto registry = Kit::Resource::NameManager<Texture>::the();
    mTextures.clear();
    for (const char* name : kNames) {
        // Only the first name gets the depth description. A null answer from the registry is
        // skipped, so the list can hold fewer than nine textures.
        auto texture = registry->get(name, name == kNames[0] ? depth : colour);
        if (texture)
            mTextures.push_back(texture);
    }
    clear();
    return mTextures;
}

void FullscreenTexturePool::clear()
{
    // With fewer than two textures, no texture sits at index 1 to attach first, so nothing is
    // cleared.
    if (mTextures.size() < 2)
        return;
    // Errors left by earlier calls are cleared first, so the check after the loop reports only
    // errors from these clears.
    clearOpenGLErrors();
    FrameBufferObject framebuffer;
    framebuffer.attachColorTexture("fClear", mTextures[1]);
    framebuffer.bind();
    for (const auto& texture : mTextures) {
        // The depth texture is recognised by its format rather than its position, and it keeps its
        // contents.
        if (texture->getFormat() == GL_DEPTH_STENCIL)
            continue;
        framebuffer.attachColorTexture("fClear", texture);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    KIT_CHECK_GL_ERROR();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FullscreenTexturePool::resize()
{
    const ScreenSize size = screenSize();
    if (size.width <= 0 || size.height <= 0) {
        Kit::Utils::debug() << "FullscreenTexturePool::resize: ignoring the screen size " << size.width << " x "
                            << size.height << "; the textures keep their size" << std::endl;
        return false;
    }
    for (const auto& texture : mTextures)
        texture->resize(size.width, size.height);
    clear();
    return true;
}

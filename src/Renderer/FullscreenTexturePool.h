#pragma once

#include "Kit/OpenGL/Texture.h"

#include <memory>
#include <vector>

// The nine screen-sized textures that every full-screen pass draws into and reads
// from, registered by name in the kit's texture registry and kept here in a fixed
// order: "DepthBuffer" (2D, depth 24 + stencil 8), then "DeferredTexture0" to
// "DeferredTexture4", "DeferredTextureAfterImage0", "DeferredTextureAfterImage1"
// and "LaneColor" (rectangle, RGBA16F). All use linear filters, one level, and
// are GFX_ScreenWidth x GFX_ScreenHeight. The texture objects never change: a
// resize re-allocates them in place, so every holder stays valid.
class FullscreenTexturePool
{
public:
    // The names in pool order.
    static const char* const kNames[9];

    // Gets (or makes) the nine textures from the registry at the screen size and
    // clears the colour ones. Returns the list in pool order. A zero screen size
    // (no window yet) makes them 1 x 1 with a warning, so every name exists.
    const std::vector<std::shared_ptr<Kit::OpenGL::Texture>>& create();

    // Clears every colour texture to the current clear colour through one
    // temporary framebuffer whose output "fClear" is re-pointed at each in turn;
    // "DepthBuffer" is left alone. The window's framebuffer is bound afterwards.
    void clear();

    // Re-allocates every texture at the current GFX_ScreenWidth x
    // GFX_ScreenHeight and clears the colour ones. A width or height of zero (a
    // minimised window) is ignored: the textures keep their size and contents and
    // the answer is false, so the caller leaves its camera alone as well.
    bool resize();

    const std::vector<std::shared_ptr<Kit::OpenGL::Texture>>& textures() const { return mTextures; }

private:
    std::vector<std::shared_ptr<Kit::OpenGL::Texture>> mTextures;
};

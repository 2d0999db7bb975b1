/*
 * Hands out free pool textures: getFreeFullscreenTexture walks the registry from the persistent
 * cursor and tests each candidate with isTextureInUse, so calls between two resetCursor calls move
 * forward through the pool.
 */
#include "Renderer/TextureSet.h"

#include "Kit/Utils/Log.h"

#include <string>

using Kit::OpenGL::Texture;

namespace {
bool isPoolName(const std::string& name)
{
    return name.find("DeferredTexture") != std::string::npos;
}
} // namespace

TextureSet::TextureSet()
{
    resetCursor();
}

void TextureSet::resetCursor()
{
    mCursor = Registry::the()->begin();
}

std::shared_ptr<Texture> TextureSet::getFreeFullscreenTexture()
{
    auto registry = Registry::the();
    // The first walk runs from the cursor to the end, the second from the start.
    for (int walk = 0; walk < 2; ++walk) {
        if (walk == 1)
            mCursor = registry->begin();
        for (; mCursor != registry->end(); ++mCursor) {
            // Skips non-pool names, empty entries and textures in use; warn is false, so skipped
            // candidates log nothing.
            if (!isPoolName(mCursor->first) || !mCursor->second || isTextureInUse(mCursor->second, false))
                continue;
            std::shared_ptr<Texture> free = mCursor->second;
            // Advancing first means the next call starts after this texture, even before the
            // caller has stored it in a slot.
            ++mCursor;
            return free;
        }
    }
    Kit::Utils::error() << "Error no Texture Available" << std::endl;
    return nullptr;
}

bool TextureSet::isTextureInUse(const std::shared_ptr<Texture>& texture, bool warn) const
{
    auto registry = Registry::the();
    if (texture == registry->query("DeferredTextureAfterImage0") ||
        texture == registry->query("DeferredTextureAfterImage1"))
        return true;
    for (std::size_t slot = 0; slot < eSlotCount; ++slot) {
        // A texture held only by the normal slot counts as free.
        if (slot == eNormal || !mTextures[slot] || mTextures[slot] != texture)
            continue;
        if (warn)
            Kit::Utils::error() << "Texture is already in use" << std::endl;
        return true;
    }
    return false;
}

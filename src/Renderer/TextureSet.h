#pragma once

#include "Kit/OpenGL/Texture.h"
#include "Kit/Resource/NameManager.h"

#include <array>
#include <cstddef>
#include <memory>

// The images handed from pass to pass along a render path: six texture slots and
// a cursor into the named-texture registry from which the passes take their free
// output targets. A plain record: the passes read and replace the slots, the
// render path resets the cursor.
class TextureSet
{
public:
    using Registry = Kit::Resource::NameManager<Kit::OpenGL::Texture>;

    // What each slot holds.
    enum Slot : std::size_t {
        eColor = 0,      // the colour image produced so far
        eDepth = 1,      // the scene's depth-stencil texture
        eNormal = 2,     // eye-space normals; not counted as in use
        eVelocity = 3,   // screen-space velocity
        eSpare = 4,      // filled by nobody
        eAfterImage = 5, // the after-image history written last
        eSlotCount = 6
    };

    // Six empty slots; the cursor at the registry's first entry.
    TextureSet();

    // A pool texture (its name contains "DeferredTexture") that no slot but the
    // normal slot holds, walking the registry in name order from the cursor and
    // once more from the start. The cursor moves past the texture returned. When
    // there is none: "Error no Texture Available" on the error channel, the
    // cursor at the end and an empty pointer.
    std::shared_ptr<Kit::OpenGL::Texture> getFreeFullscreenTexture();

    // True when the texture must not be handed out: it is one of the two
    // after-image history textures, or a slot other than the normal slot holds
    // it ("Texture is already in use" on the error channel when warn is set).
    bool isTextureInUse(const std::shared_ptr<Kit::OpenGL::Texture>& texture, bool warn) const;

    // Puts the cursor back at the registry's first entry.
    void resetCursor();

    std::array<std::shared_ptr<Kit::OpenGL::Texture>, eSlotCount> mTextures;
    Registry::iterator mCursor;
};

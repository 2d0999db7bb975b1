/*
 * Makes a texture from the builder's description: it clears queued errors, copies the description,
 * applies sampling, checks for errors, then allocates level 0 without data, and logs any failure
 * while still returning the texture.
 */
#include "Kit/OpenGL/TextureControl.h"

#include "Kit/OpenGL/Tools.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

std::shared_ptr<Texture> TextureControl::create()
{
    clearOpenGLErrors();
    auto texture = std::make_shared<Texture>(mTarget);
    texture->setInternalFormat(mInternalFormat);
    texture->setFormat(mFormat);
    texture->setType(mType);
    texture->setSize(mWidth, mHeight, mDepth);
    applySampling(*texture);
    bool ok = glGetError() == GL_NO_ERROR;
    // allocate() comes first in the && so that it runs even when sampling already failed.
    ok = texture->allocate() && ok;
    if (!ok)
        Utils::error() << "could not generate texture!" << std::endl;
    return texture;
}

} // namespace Kit::OpenGL

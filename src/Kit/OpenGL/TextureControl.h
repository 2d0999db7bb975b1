#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureSampling.h"
#include "Kit/Resource/BasicCreateController.h"

#include <memory>

namespace Kit::OpenGL {

// Describes a texture and makes it: create() generates the object, sets its
// filters, wrap modes and anisotropy, and allocates level 0 without data.
// An OpenGL error while doing so logs "could not generate texture!"; the
// texture is returned all the same.
class TextureControl : public Resource::BasicCreateController<Texture>, public TextureSampling<TextureControl>
{
public:
    TextureControl() : TextureSampling(GL_LINEAR, 0) {}

    TextureControl& size(GLsizei width, GLsizei height = 1, GLsizei depth = 0)
    {
        mWidth = width;
        mHeight = height;
        mDepth = depth;
        return *this;
    }
    TextureControl& width(GLsizei value) { mWidth = value; return *this; }
    TextureControl& height(GLsizei value) { mHeight = value; return *this; }
    TextureControl& depth(GLsizei value) { mDepth = value; return *this; }
    TextureControl& internalFormat(GLenum value) { mInternalFormat = value; return *this; }
    TextureControl& target(GLenum value) { mTarget = value; return *this; }
    TextureControl& format(GLenum value) { mFormat = value; return *this; }
    TextureControl& type(GLenum value) { mType = value; return *this; }

    std::shared_ptr<Texture> create() override;

private:
    GLsizei mWidth = 0;
    GLsizei mHeight = 0;
    GLsizei mDepth = 0;
    GLenum mInternalFormat = GL_RGBA;
    GLenum mTarget = GL_TEXTURE_2D;
    GLenum mFormat = GL_RGBA;
    GLenum mType = GL_UNSIGNED_BYTE;
};

} // namespace Kit::OpenGL

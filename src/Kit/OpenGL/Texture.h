#pragma once

#include "Kit/OpenGL/GL.h"

#include <memory>

namespace Kit::OpenGL {

class MipmapChain;

// One OpenGL texture object with its description: target, internal format,
// pixel format and type of its level 0, and its size. The object owns the GL
// name; holders share it through shared pointers and compare by pointer.
//
// A texture may be made before its contents are wanted: it then holds them as
// pending contents (a picture file not read yet, say), and they fill its
// storage, description and sampling at realise() or, at the latest, at the
// first bind. Until then it has a GL name and no storage.
class Texture
{
public:
    // What fills a texture later: called once, with the texture not pending
    // any more, on the thread that owns the OpenGL context.
    class PendingContents
    {
    public:
        virtual ~PendingContents() = default;
        virtual void fill(Texture& texture) = 0;
    };

    explicit Texture(GLenum target = GL_TEXTURE_2D);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint getObjectName() const { return mObjectName; }
    GLenum getTarget() const { return mTarget; }
    GLenum getInternalFormat() const { return mInternalFormat; }
    GLenum getFormat() const { return mFormat; }
    GLenum getType() const { return mType; }
    GLsizei getWidth() const { return mWidth; }
    GLsizei getHeight() const { return mHeight; }
    GLsizei getDepth() const { return mDepth; }

    // Binds the texture to its target on the active texture unit (realising
    // pending contents first).
    void bind() const;
    // Makes the unit active and binds the texture there.
    void bind(GLuint unit) const;

    // Gives the texture contents that fill it later, in place of any pending
    // before. Nothing is sent to OpenGL.
    void setPendingContents(std::unique_ptr<PendingContents> contents) { mPending = std::move(contents); }
    bool isPending() const { return mPending != nullptr; }
    // Fills the texture with its pending contents now; nothing when it has
    // none. Leaves the texture bound on the active unit when it filled it.
    void realise() const;

    // The description of level 0; nothing is sent to OpenGL.
    void setInternalFormat(GLenum internalFormat) { mInternalFormat = internalFormat; }
    void setFormat(GLenum format) { mFormat = format; }
    void setType(GLenum type) { mType = type; }
    void setSize(GLsizei width, GLsizei height, GLsizei depth = 0);

    // Parameters; each binds the texture. A wrap mode of 0 leaves that axis as it is.
    void setMinFilter(GLint filter);
    void setMagFilter(GLint filter);
    void setWrap(GLint s, GLint t = 0, GLint r = 0);
    // Applies anisotropic filtering only for a value above 0.
    void setAnisotropicFilter(GLfloat value);
    void generateMipmaps();
    // Uploads levels 1, 2, ... from a chain made on the processor into the
    // texture's target, or into one face of a cube map (faceTarget), in the
    // texture's internal format, and limits the texture to those levels. The
    // texture stays bound. False, with nothing done, for an empty chain (the
    // caller then generates the levels with OpenGL).
    bool setMipmaps(const MipmapChain& chain, GLenum faceTarget = 0);

    // Gives the texture the new size and re-allocates level 0 in its own formats
    // without data; the old contents are lost. Logs "could not generate 2D
    // texture!" when OpenGL reports an error.
    void resize(GLsizei width, GLsizei height);

    // Uploads level 0 from memory in the texture's format and type at its
    // current size (rows bottom-up, row 0 first). A height below 2 takes the
    // one-dimensional path, else a depth below 2 the two-dimensional one, else
    // the three-dimensional one; each logs its error line on an OpenGL error.
    // The texture stays bound.
    void setImageData(const void* data);

    // Uploads level 0 as a two-dimensional image whatever its height (for
    // pictures read from files, which may be one row high).
    void setImageData2D(const void* data);

    // Allocates level 0 at the current size without data (every face of a
    // cube map); true when OpenGL reported no error.
    bool allocate();

private:
    GLuint mObjectName = 0;
    GLenum mTarget;
    GLenum mInternalFormat = GL_RGBA;
    GLenum mFormat = GL_RGBA;
    GLenum mType = GL_UNSIGNED_BYTE;
    GLsizei mWidth = 0;
    GLsizei mHeight = 0;
    GLsizei mDepth = 0;
    // Filling is not a change its holders see: they hold the same picture,
    // only made later. (Textures are never made const, so the fill may write.)
    mutable std::unique_ptr<PendingContents> mPending;
};

} // namespace Kit::OpenGL

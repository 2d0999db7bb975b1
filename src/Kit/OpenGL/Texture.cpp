/*
 * Wraps one OpenGL texture name, generated in the constructor and deleted in the destructor,
 * together with the description used to allocate or upload its level 0. Every parameter and upload
 * call goes through bind(), which first realises any pending contents, so a deferred picture is in
 * place before state is set on the texture. Uploads run inside a TightUnpacking scope that sets
 * the unpack alignment to 1 and restores the earlier value when the scope ends. Error checks drain
 * the GL error queue before an upload and test it afterwards, so an older error is not blamed on
 * the upload. Size and formats are plain fields that reach OpenGL only at allocate, resize or an
 * upload.
 */
#include "Kit/OpenGL/Texture.h"

#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/Tools.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

namespace {
// One row of GL_RED bytes of an odd width is not 4-byte aligned: upload with
// byte alignment always, our images are tightly packed.
struct TightUnpacking {
    // GL's initial unpack alignment; the constructor overwrites it with the queried value.
    GLint previous = 4;
    TightUnpacking()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    // Runs on every exit from the scope, so the alignment is restored after each upload path.
    ~TightUnpacking() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }
};

// Drains up to 16 queued errors and reports whether there were any. Called before an upload with
// its result ignored, to discard old errors, and after the upload to detect new ones. The cap
// stops the loop when a context reports errors without end.
bool hasError()
{
    bool any = false;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
        any = true;
    return any;
}
} // namespace

Texture::Texture(GLenum target) : mTarget(target)
{
    glGenTextures(1, &mObjectName);
}

Texture::~Texture()
{
    glDeleteTextures(1, &mObjectName);
}

void Texture::bind() const
{
    // The fill itself binds the texture and re-enters here, but by then realise() has already
    // moved mPending out, so the call does not recurse.
    if (mPending)
        realise();
    glBindTexture(mTarget, mObjectName);
}

void Texture::bind(GLuint unit) const
{
    // Unit 3 selects GL_TEXTURE3; bind() then binds on that unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    bind();
}

void Texture::realise() const
{
    if (!mPending)
        return;
    // Out of the texture first: the fill binds it and must find it filled.
    std::unique_ptr<PendingContents> contents = std::move(mPending);
    // The contents object is destroyed when this function returns, after the fill has finished.
    contents->fill(const_cast<Texture&>(*this));
}

// Only records the size; nothing reaches OpenGL until allocate, resize or an upload.
void Texture::setSize(GLsizei width, GLsizei height, GLsizei depth)
{
    mWidth = width;
    mHeight = height;
    mDepth = depth;
}

void Texture::setMinFilter(GLint filter)
{
    bind();
    glTexParameteri(mTarget, GL_TEXTURE_MIN_FILTER, filter);
}

void Texture::setMagFilter(GLint filter)
{
    bind();
    glTexParameteri(mTarget, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture::setWrap(GLint s, GLint t, GLint r)
{
    bind();
    if (s != 0)
        glTexParameteri(mTarget, GL_TEXTURE_WRAP_S, s);
    if (t != 0)
        glTexParameteri(mTarget, GL_TEXTURE_WRAP_T, t);
    if (r != 0)
        glTexParameteri(mTarget, GL_TEXTURE_WRAP_R, r);
}

void Texture::setAnisotropicFilter(GLfloat value)
{
    if (value <= 0.0f)
        return;
    // Part of core OpenGL since 4.6 and an extension before; without either,
    // or on a software rasteriser, the request is dropped (said once).
    static const bool usable = [] {
        const bool result = anisotropicFilteringUsable();
        if (!result)
            Kit::Utils::debug() << "Textures are filtered without anisotropy on this renderer." << std::endl;
        return result;
    }();
    if (!usable)
        return;
    GLfloat maximum = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    bind();
    // Clamped to the renderer's maximum: a request of 16 with a maximum of 8 sets 8.
    glTexParameterf(mTarget, GL_TEXTURE_MAX_ANISOTROPY_EXT, value < maximum ? value : maximum);
}

void Texture::generateMipmaps()
{
    bind();
    glGenerateMipmap(mTarget);
}

bool Texture::setMipmaps(const MipmapChain& chain, GLenum faceTarget)
{
    if (chain.empty())
        return false;
    bind();
    TightUnpacking unpacking;
    // For a cube map face the images go to the face target, while the level limit below is set on
    // the cube map target itself.
    const GLenum target = faceTarget != 0 ? faceTarget : mTarget;
    GLint level = 0;
    for (const MipmapChain::Level& picture : chain.levels())
        glTexImage2D(target, ++level, GLint(mInternalFormat), picture.width, picture.height, 0, chain.getFormat(),
                     chain.getType(), picture.data.data());
    glTexParameteri(mTarget, GL_TEXTURE_MAX_LEVEL, level);
    return true;
}

bool Texture::allocate()
{
    // Clears earlier errors so the check at the end sees only this allocation's.
    hasError();
    bind();
    TightUnpacking unpacking;
    switch (mTarget) {
    case GL_TEXTURE_1D:
        glTexImage1D(mTarget, 0, GLint(mInternalFormat), mWidth, 0, mFormat, mType, nullptr);
        break;
    case GL_TEXTURE_3D:
    case GL_TEXTURE_2D_ARRAY:
        glTexImage3D(mTarget, 0, GLint(mInternalFormat), mWidth, mHeight, mDepth, 0, mFormat, mType,
                     nullptr);
        break;
    case GL_TEXTURE_CUBE_MAP:
        // The six face enums are consecutive, so this visits +X, -X, +Y, -Y, +Z, -Z.
        for (GLenum face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GLint(mInternalFormat), mWidth,
                         mHeight, 0, mFormat, mType, nullptr);
        break;
    default:
        glTexImage2D(mTarget, 0, GLint(mInternalFormat), mWidth, mHeight, 0, mFormat, mType, nullptr);
        break;
    }
    // True only if nothing was queued since the drain at the start.
    return !hasError();
}

void Texture::resize(GLsizei width, GLsizei height)
{
    mWidth = width;
    mHeight = height;
    // The depth, formats and type stay as they were.
    if (!allocate())
        Utils::error() << "could not generate 2D texture!" << std::endl;
}

void Texture::setImageData(const void* data)
{
    hasError();
    bind();
    TightUnpacking unpacking;
    // Examples: 256x1 takes the 1D call; 64x64 with depth 0 or 1 takes the 2D call; 32x32x4 takes
    // the 3D call.
    if (mHeight < 2) {
        glTexImage1D(mTarget, 0, GLint(mInternalFormat), mWidth, 0, mFormat, mType, data);
        if (hasError())
            Utils::error() << "could not generate 1D texture!" << std::endl;
    } else if (mDepth < 2) {
        glTexImage2D(mTarget, 0, GLint(mInternalFormat), mWidth, mHeight, 0, mFormat, mType, data);
        if (hasError())
            Utils::error() << "could not generate 2D texture!" << std::endl;
    } else {
        glTexImage3D(mTarget, 0, GLint(mInternalFormat), mWidth, mHeight, mDepth, 0, mFormat, mType,
                     data);
        if (hasError())
            Utils::error() << "could not generate 3D texture!" << std::endl;
    }
}

void Texture::setImageData2D(const void* data)
{
    hasError();
    bind();
    TightUnpacking unpacking;
    // A 300x1 picture stays a 2D image one row high.
    glTexImage2D(mTarget, 0, GLint(mInternalFormat), mWidth, mHeight, 0, mFormat, mType, data);
    if (hasError())
        Utils::error() << "could not generate 2D texture!" << std::endl;
}

} // namespace Kit::OpenGL

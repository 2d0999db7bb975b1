/*
 * Builds a cube map texture from up to six face images. create() describes the texture and applies
 * sampling, then binds it and uploads each face with the unpack alignment set to 1, restoring the
 * previous alignment afterwards. A face image that is not edge x edge, or holds too few bytes, is
 * uploaded without data in the builder's own format and type. Errors are checked once, after all
 * six faces.
 */
#include "Kit/OpenGL/TextureControlCubeMap.h"

#include "Kit/OpenGL/Tools.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

namespace {
const char* const kFaceNames[6] = {"positive x", "negative x", "positive y",
                                   "negative y", "positive z", "negative z"};
}

TextureControlCubeMap& TextureControlCubeMap::face(int index, std::shared_ptr<TextureData> image)
{
    // An index outside 0..5 is ignored and the builder is returned unchanged.
    if (index >= 0 && index < 6)
        mFaces[std::size_t(index)] = std::move(image);
    return *this;
}

std::shared_ptr<Texture> TextureControlCubeMap::create()
{
    clearOpenGLErrors();
    auto texture = std::make_shared<Texture>(GL_TEXTURE_CUBE_MAP);
    texture->setInternalFormat(mInternalFormat);
    texture->setFormat(mFormat);
    texture->setType(mType);
    texture->setSize(mEdge, mEdge, 0);
    applySampling(*texture);

    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTexImage2D on the face targets writes into the cube map bound here.
    texture->bind();
    for (GLenum i = 0; i < 6; ++i) {
        const std::shared_ptr<TextureData>& image = mFaces[i];
        if (!image)
            continue;
        const void* pixels = image->data.data();
        GLenum format = image->format;
        GLenum type = image->type;
        if (image->width != mEdge || image->height != mEdge ||
            image->data.size() < std::size_t(mEdge) * std::size_t(mEdge) * bytesPerPixel(format, type)) {
            Utils::error() << "Size of " << kFaceNames[i] << " does not match the definition in the cube map!"
                           << std::endl;
            pixels = nullptr;
            format = mFormat;
            type = mType;
        }
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GLint(mInternalFormat), mEdge, mEdge, 0, format,
                     type, pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    if (glGetError() != GL_NO_ERROR) {
        // Drains any errors still queued so that later checks elsewhere do not report them.
        clearOpenGLErrors();
        Utils::error() << "could not generate texture!" << std::endl;
    }
    return texture;
}

} // namespace Kit::OpenGL

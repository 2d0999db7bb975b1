#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureSampling.h"
#include "Kit/OpenGL/TextureData.h"
#include "Kit/Resource/BasicCreateController.h"

#include <array>
#include <memory>

namespace Kit::OpenGL {

// Builds a cube map of square faces from six images, in the face order
// +X, -X, +Y, -Y, +Z, -Z. create() uploads each face that has an image; a
// face without one is left out, and a face whose image is not edge x edge
// pixels logs "Size of <positive|negative> <x|y|z> does not match the
// definition in the cube map!" and is allocated at the edge size without data.
// Mipmaps are not generated here.
class TextureControlCubeMap : public Resource::BasicCreateController<Texture>, public TextureSampling<TextureControlCubeMap>
{
public:
    explicit TextureControlCubeMap(GLsizei edge = 0)
        : TextureSampling(GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP_TO_EDGE), mEdge(edge)
    {
    }

    TextureControlCubeMap& edge(GLsizei value) { mEdge = value; return *this; }
    TextureControlCubeMap& internalFormat(GLenum value) { mInternalFormat = value; return *this; }
    TextureControlCubeMap& format(GLenum value) { mFormat = value; return *this; }
    TextureControlCubeMap& type(GLenum value) { mType = value; return *this; }

    // face 0..5 = +X, -X, +Y, -Y, +Z, -Z; null leaves the face out.
    TextureControlCubeMap& face(int index, std::shared_ptr<TextureData> image);
    TextureControlCubeMap& positiveX(std::shared_ptr<TextureData> image) { return face(0, std::move(image)); }
    TextureControlCubeMap& negativeX(std::shared_ptr<TextureData> image) { return face(1, std::move(image)); }
    TextureControlCubeMap& positiveY(std::shared_ptr<TextureData> image) { return face(2, std::move(image)); }
    TextureControlCubeMap& negativeY(std::shared_ptr<TextureData> image) { return face(3, std::move(image)); }
    TextureControlCubeMap& positiveZ(std::shared_ptr<TextureData> image) { return face(4, std::move(image)); }
    TextureControlCubeMap& negativeZ(std::shared_ptr<TextureData> image) { return face(5, std::move(image)); }

    std::shared_ptr<Texture> create() override;

private:
    GLsizei mEdge;
    GLenum mInternalFormat = GL_RGBA;
    GLenum mFormat = GL_RGBA;
    GLenum mType = GL_UNSIGNED_BYTE;
    std::array<std::shared_ptr<TextureData>, 6> mFaces;
};

} // namespace Kit::OpenGL

#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit::OpenGL {

// A framebuffer with named colour outputs, numbered from 0 in the order they
// were attached, and an optional depth (or depth-stencil) texture. Textures of
// different targets may be mixed (rectangle colour, 2D depth-stencil).
// Attaching does not change which framebuffer is bound.
class FrameBufferObject
{
public:
    struct Attachment {
        std::string name;
        std::shared_ptr<Texture> texture;
    };

    FrameBufferObject();
    ~FrameBufferObject();
    FrameBufferObject(const FrameBufferObject&) = delete;
    FrameBufferObject& operator=(const FrameBufferObject&) = delete;

    GLuint getObjectName() const { return mObjectName; }

    // Binds the framebuffer for drawing and reading.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, mObjectName); }

    // Attaches the texture to the output of that name, replacing its texture;
    // a new name becomes the next output. A null texture leaves the output
    // empty (logged) and answers false.
    bool attachColorTexture(const std::string& name, const std::shared_ptr<Texture>& texture);
    // Attaches the depth texture (depth and stencil for a depth-stencil
    // format); null removes it.
    void setDepthTexture(const std::shared_ptr<Texture>& texture);

    const std::vector<Attachment>& getColorAttachments() const { return mColorAttachments; }
    const std::shared_ptr<Texture>& getDepthTexture() const { return mDepthTexture; }
    // The texture of the named output, or null.
    std::shared_ptr<Texture> getColorTexture(const std::string& name) const;

    // Output name to output number, for a program's fragment-data locations.
    std::shared_ptr<LocationMappings> getAttachmentLocations() const;

    // True when OpenGL reports the framebuffer complete; otherwise logs why.
    bool isFrameBufferObjectComplete() const;

private:
    void attach(GLenum attachmentPoint, const std::shared_ptr<Texture>& texture) const;
    void updateDrawBuffers() const;

    GLuint mObjectName = 0;
    std::vector<Attachment> mColorAttachments;
    std::shared_ptr<Texture> mDepthTexture;
};

} // namespace Kit::OpenGL

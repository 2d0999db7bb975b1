#pragma once

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/Resource/BasicCreateController.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit::OpenGL {

// Builds a framebuffer: named colour outputs in call order (numbered from 0),
// an optional depth texture; create() attaches them and validates the result
// (an incomplete framebuffer is logged and returned all the same).
class FrameBufferObjectControl : public Resource::BasicCreateController<FrameBufferObject>
{
public:
    FrameBufferObjectControl& colorTexture(const std::string& name, std::shared_ptr<Texture> texture)
    {
        mColorAttachments.push_back({name, std::move(texture)});
        return *this;
    }
    FrameBufferObjectControl& depthTexture(std::shared_ptr<Texture> texture)
    {
        mDepthTexture = std::move(texture);
        return *this;
    }

    std::shared_ptr<FrameBufferObject> create() override
    {
        auto fbo = std::make_shared<FrameBufferObject>();
        for (const auto& attachment : mColorAttachments)
            fbo->attachColorTexture(attachment.name, attachment.texture);
        if (mDepthTexture)
            fbo->setDepthTexture(mDepthTexture);
        fbo->isFrameBufferObjectComplete();
        return fbo;
    }

private:
    std::vector<FrameBufferObject::Attachment> mColorAttachments;
    std::shared_ptr<Texture> mDepthTexture;
};

} // namespace Kit::OpenGL

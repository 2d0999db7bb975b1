/*
 * Implements the framebuffer wrapper. Colour outputs are kept in a list, and each output's place
 * in that list is its attachment number, so output i writes to GL_COLOR_ATTACHMENT0 + i and maps
 * to location i. Each method that attaches or checks status first binds this framebuffer through a
 * scoped helper, which restores the previous bindings when it ends. The private attach() and
 * updateDrawBuffers() act on whatever framebuffer is bound now.
 */
#include "Kit/OpenGL/FrameBufferObject.h"

#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

namespace {
// Binds a framebuffer for set-up and restores the previous bindings afterwards.
class FrameBufferBinding
{
public:
    // Saves the draw and read bindings separately, since they can differ, then binds this
    // framebuffer to both targets so the calls that follow reach it.
    explicit FrameBufferBinding(GLuint framebuffer)
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &mDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &mRead);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    ~FrameBufferBinding()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(mDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(mRead));
    }

private:
    GLint mDraw = 0;
    GLint mRead = 0;
};

// Gives a completeness status's enum name for the log; any value not listed gives "unknown
// status".
const char* statusName(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED: return "GL_FRAMEBUFFER_UNDEFINED";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "GL_FRAMEBUFFER_UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS: return "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
    default: return "unknown status";
    }
}
} // namespace

FrameBufferObject::FrameBufferObject()
{
    glGenFramebuffers(1, &mObjectName);
}

FrameBufferObject::~FrameBufferObject()
{
    glDeleteFramebuffers(1, &mObjectName);
}

// Chooses the attach call by target: 2D and rectangle textures use the 2D form with their own
// target, and 1D uses the 1D form. Any other target, such as arrays, cube maps or 3D, uses the
// generic form, which attaches the whole texture as layered. Level 0 is always used.
void FrameBufferObject::attach(GLenum attachmentPoint, const std::shared_ptr<Texture>& texture) const
{
    // A null texture detaches the point by attaching texture name 0.
    if (!texture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachmentPoint, GL_TEXTURE_2D, 0, 0);
        return;
    }
    switch (texture->getTarget()) {
    case GL_TEXTURE_2D:
    case GL_TEXTURE_RECTANGLE:
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachmentPoint, texture->getTarget(), texture->getObjectName(), 0);
        break;
    case GL_TEXTURE_1D:
        glFramebufferTexture1D(GL_FRAMEBUFFER, attachmentPoint, GL_TEXTURE_1D, texture->getObjectName(), 0);
        break;
    default:
        glFramebufferTexture(GL_FRAMEBUFFER, attachmentPoint, texture->getObjectName(), 0);
        break;
    }
}

// Lists the outputs in order; for example, three outputs give COLOR_ATTACHMENT0, 1 and 2.
// Draw-buffer state belongs to the bound framebuffer, so this must run while this one is bound.
void FrameBufferObject::updateDrawBuffers() const
{
    std::vector<GLenum> buffers;
    for (std::size_t i = 0; i < mColorAttachments.size(); ++i)
        buffers.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
    // With no colour output, drawing and reading are set to none, so a depth-only framebuffer
    // names no colour attachment it lacks.
    if (buffers.empty()) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        glDrawBuffers(GLsizei(buffers.size()), buffers.data());
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
}

bool FrameBufferObject::attachColorTexture(const std::string& name, const std::shared_ptr<Texture>& texture)
{
    // A missing texture still takes its output number, so the outputs after it
    // keep theirs.
    if (!texture)
        Utils::error() << "FrameBufferObject: no texture for the output " << name << std::endl;
    // Ends as the number of the output with that name, or as the count when the name is new.
    std::size_t index = 0;
    while (index < mColorAttachments.size() && mColorAttachments[index].name != name)
        ++index;
    FrameBufferBinding binding(mObjectName);
    if (index == mColorAttachments.size()) {
        GLint maximum = 0;
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &maximum);
        // With a limit of 8, outputs 0 to 7 fit; a ninth name fails here and leaves the list
        // unchanged.
        if (GLint(index) >= maximum) {
            Utils::error() << "FrameBufferObject: no colour output left for " << name << std::endl;
            return false;
        }
        mColorAttachments.push_back({name, texture});
        attach(GLenum(GL_COLOR_ATTACHMENT0 + index), texture);
        // Only a new output changes the count, so only this branch refreshes the draw buffers.
        updateDrawBuffers();
    } else {
        mColorAttachments[index].texture = texture;
        attach(GLenum(GL_COLOR_ATTACHMENT0 + index), texture);
    }
    // A null texture still took or kept its output number but answers false.
    return texture != nullptr;
}

void FrameBufferObject::setDepthTexture(const std::shared_ptr<Texture>& texture)
{
    FrameBufferBinding binding(mObjectName);
    // Clears both points, since a previous depth-stencil texture occupies both.
    if (mDepthTexture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    }
    mDepthTexture = texture;
    if (!texture)
        return;
    // The combined point fills depth and stencil at once; any other format goes to depth only.
    const bool withStencil = texture->getFormat() == GL_DEPTH_STENCIL;
    attach(withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, texture);
    // Once colour outputs exist, attachColorTexture has already set the draw buffers.
    if (mColorAttachments.empty())
        updateDrawBuffers();
}

std::shared_ptr<Texture> FrameBufferObject::getColorTexture(const std::string& name) const
{
    for (const Attachment& attachment : mColorAttachments)
        if (attachment.name == name)
            return attachment.texture;
    return nullptr;
}

// For example, outputs "color" then "normal" give color 0 and normal 1, matching the draw-buffer
// order.
std::shared_ptr<LocationMappings> FrameBufferObject::getAttachmentLocations() const
{
    auto table = std::make_shared<LocationMappings>();
    for (std::size_t i = 0; i < mColorAttachments.size(); ++i)
        table->setLocation(mColorAttachments[i].name, GLint(i));
    return table;
}

bool FrameBufferObject::isFrameBufferObjectComplete() const
{
    FrameBufferBinding binding(mObjectName);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    Utils::error() << "FrameBufferObject is not complete: " << statusName(status) << std::endl;
    return false;
}

} // namespace Kit::OpenGL

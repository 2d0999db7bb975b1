/*
 * Draws slot 0 of the texture set to the window, either through the "ToScreen" program or, when
 * that program does not work, by a framebuffer blit of the same pixels. The constructor builds the
 * program once, and render chooses between the two ways each frame. The blit's read framebuffer is
 * kept between frames and is re-pointed only when the input texture changes.
 */
#include "Renderer/RendererScreen.h"

#include "GPUProfiler.h"
#include "Kit/Utils/Log.h"
#include "Renderer/PassProgram.h"
#include "Renderer/TextureSet.h"

#include <algorithm>

using namespace Kit::OpenGL;

RendererScreen::RendererScreen() : mSamplerColor(std::make_shared<UniformTexture>())
{
    // No attachment locations are given here, unlike the passes that draw into a framebuffer of
    // their own; render draws this program into framebuffer 0, which is the window.
    mProgram = PassProgram::build("ToScreen", mQuad, nullptr, {{"uSamplerColor", mSamplerColor}});
    PassProgram::sayWhenBroken(mProgram, "Screen", "ToScreen", "the frame is copied to the window without it");
}

void RendererScreen::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("Screen");
    const std::shared_ptr<Texture>& input = set->mTextures[TextureSet::eColor];
    if (!input) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << "Screen::render: no colour image in the texture set, nothing drawn" << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    if (!PassProgram::works(mProgram)) {
        blit(input);
        return;
    }
    mSamplerColor->setValue(input);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mProgram->use();
    drawQuad();
}

void RendererScreen::blit(const std::shared_ptr<Texture>& input)
{
    if (!mReadFrameBuffer)
        mReadFrameBuffer = std::make_unique<FrameBufferObject>();
    // Attaching only when slot 0 holds a different texture than the one already attached keeps the
    // framebuffer unchanged from frame to frame.
    if (mReadFrameBuffer->getColorTexture("fFragData0") != input)
        mReadFrameBuffer->attachColorTexture("fFragData0", input);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The region is clamped to both the viewport and the input. For example, a viewport of
    // 0,0,1920,1080 with a 1280x720 input blits 0..1280 by 0..720, and a viewport wholly outside
    // the input gives an empty range, so no blit happens.
    const GLint x0 = std::max(viewport[0], 0), y0 = std::max(viewport[1], 0);
    const GLint x1 = std::min(viewport[0] + viewport[2], GLint(input->getWidth()));
    const GLint y1 = std::min(viewport[1] + viewport[3], GLint(input->getHeight()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mReadFrameBuffer->getObjectName());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (x0 < x1 && y0 < y1)
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

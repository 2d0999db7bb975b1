#include "Renderer/RendererScreen.h"

#include "GPUProfiler.h"
#include "Renderer/PassProgram.h"
#include "Renderer/TextureSet.h"

using namespace Kit::OpenGL;

RendererScreen::RendererScreen() : mSamplerColor(std::make_shared<UniformTexture>())
{
    mProgram = PassProgram::build("ToScreen", mQuad, nullptr, {{"uSamplerColor", mSamplerColor}});
}

void RendererScreen::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("Screen");
    const std::shared_ptr<Texture>& input = set->mTextures[TextureSet::eColor];
    if (!input)
        return;
    mSamplerColor->setValue(input);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mProgram->use();
    drawQuad();
}

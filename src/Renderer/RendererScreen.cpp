#include "Renderer/RendererScreen.h"

#include "GPUProfiler.h"
#include "Kit/Utils/Log.h"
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
    if (!input) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << "Screen::render: no colour image in the texture set, nothing drawn" << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    mSamplerColor->setValue(input);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mProgram->use();
    drawQuad();
}

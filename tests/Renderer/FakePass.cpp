/*
 * Sets up renderer test helpers: placeholder textures kept by name in the global texture registry,
 * lookups in both directions, and a FakePass that logs each call into a shared vector. A Scene
 * pass writes four registry textures into the colour, depth, normal and velocity slots when it
 * renders. A Target pass takes a free fullscreen texture in updateTextures and publishes it as the
 * colour slot when it renders. Both kinds look textures up by name, so registerPoolTextures must
 * run first.
 */
#include "FakePass.h"

#include <iomanip>
#include <sstream>

namespace RendererTest {

using Kit::OpenGL::Texture;

void registerPoolTextures()
{
    auto registry = TextureSet::Registry::the();
    for (const char* name : {"DepthBuffer", "DeferredTexture0", "DeferredTexture1", "DeferredTexture2",
                             "DeferredTexture3", "DeferredTexture4", "DeferredTextureAfterImage0",
                             "DeferredTextureAfterImage1", "LaneColor", "Skybox", "intermediate", "LumTexture0",
                             "LumTexture1", "OnePixelTexture"})
        if (!registry->exists(name))
            registry->add(name, std::make_shared<Texture>(GL_TEXTURE_RECTANGLE));
}

std::shared_ptr<Texture> texture(const std::string& name)
{
    return TextureSet::Registry::the()->query(name);
}

std::string nameOf(const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return "";
    for (const auto& [name, registered] : *TextureSet::Registry::the())
        if (registered == texture)
            return name;
    // Reached only for a texture that is not in the registry.
    return "?";
}

FakePass::FakePass(std::string name, Kind kind, std::shared_ptr<std::vector<std::string>> log)
    : Renderer(WithoutGpuResources{}), mName(std::move(name)), mKind(kind), mLog(std::move(log))
{
}

void FakePass::render(std::shared_ptr<TextureSet> set, float seconds)
{
    std::ostringstream entry;
    entry << mName << ".render(" << std::setprecision(3) << seconds << ")";
    mLog->push_back(entry.str());
    if (mKind == Kind::Scene) {
        set->mTextures[TextureSet::eColor] = texture("DeferredTexture2");
        set->mTextures[TextureSet::eDepth] = texture("DepthBuffer");
        set->mTextures[TextureSet::eNormal] = texture("DeferredTexture0");
        set->mTextures[TextureSet::eVelocity] = texture("DeferredTexture4");
    } else if (mKind == Kind::Target && mTarget) {
        set->mTextures[TextureSet::eColor] = mTarget;
    }
}

void FakePass::updateTextures(std::shared_ptr<TextureSet> set)
{
    mLog->push_back(mName + ".update");
    // If no free texture is available, the previous target is kept.
    if (mKind == Kind::Target)
        if (auto free = set->getFreeFullscreenTexture())
            mTarget = free;
}

} // namespace RendererTest

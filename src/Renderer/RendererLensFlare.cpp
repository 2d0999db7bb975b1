/*
 * Builds two programs and their framebuffers once at construction. Each render projects the sun
 * direction, measures the sun's visibility into a small texture with the occlusion program, and
 * adds the glow, the ghosts and the engine flares onto slot 0 with the flare program. Both
 * programs read the same position uniform object (as uFlarePosition and uSunPosition), and every
 * flare draw shares the flare uniforms, so each draw sets what it needs right before use. The
 * depth sampler is fixed at construction, while the flare target follows slot 0 through
 * updateTextures.
 */
#include "Renderer/RendererLensFlare.h"

#include "GPUProfiler.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Kit/Utils/Log.h"
#include "Renderer/FrameSize.h"
#include "Renderer/PassProgram.h"
#include "Renderer/TextureSet.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>

using namespace Kit::OpenGL;

namespace {

// The ghosts' tints, in turn.
const glm::vec4 kGhostColours[3] = {{0.2f, 1.0f, 1.0f, 1.0f}, {0.6f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};

std::shared_ptr<Texture> flareImage(const std::string& file)
{
    TextureControlFile control(file);
    return Kit::Resource::FileManager<Texture>::the()->get(control);
}

} // namespace

RendererLensFlare::RendererLensFlare()
    : mSamplerFlare(std::make_shared<UniformTexture>()), mSamplerOcclusion(std::make_shared<UniformTexture>()),
      mSamplerDepth(std::make_shared<UniformTexture>()), mFlarePosition(std::make_shared<Uniform2f>()),
      mSunSize(std::make_shared<Uniform2f>()), mProportions(std::make_shared<Uniform2f>()),
      mScaleFactor(std::make_shared<Uniform1f>()), mExtraFlarePass(std::make_shared<Uniform1f>()),
      mExtraFlareIntensity(std::make_shared<Uniform1f>(1.0f)), mFlareColor(std::make_shared<Uniform4f>())
{
    createRenderObjects();
}

RendererLensFlare::~RendererLensFlare() = default;

void RendererLensFlare::createRenderObjects()
{
    auto registry = TextureSet::Registry::the();
    // Stands in as the flare target until the first wiring points the framebuffer at slot 0.
    std::shared_ptr<Texture> placeholder = registry->query("DeferredTexture0");

    TextureControl onePixel;
    onePixel.size(2, 2)
        .internalFormat(GL_RGBA16F)
        .target(GL_TEXTURE_2D)
        .format(GL_RGBA)
        .type(GL_FLOAT)
        .minFilter(GL_NEAREST)
        .magFilter(GL_NEAREST);
    mOcclusionTexture = registry->get("OnePixelTexture", onePixel);
    if (mOcclusionTexture)
        mOcclusionTexture->resize(mOcclusionTexture->getWidth(), mOcclusionTexture->getHeight());

    mGlowTexture = flareImage("flare.png");
    mGhostTexture = flareImage("flare2.png");
    mExtraFlareTexture = flareImage("flare3.png");
    mSamplerFlare->setValue(mGlowTexture);
    mSamplerOcclusion->setValue(mOcclusionTexture);
    // The depth input is taken from the registry only here, and updateTextures never changes it.
    mSamplerDepth->setValue(registry->query("DepthBuffer"));

    mFlareFrameBuffer = std::make_shared<FrameBufferObject>();
    if (placeholder)
        mFlareFrameBuffer->attachColorTexture("fFragData0", placeholder);
    mOcclusionFrameBuffer = std::make_shared<FrameBufferObject>();
    if (mOcclusionTexture)
        mOcclusionFrameBuffer->attachColorTexture("fFragData0", mOcclusionTexture);

    mFlareProgram = PassProgram::build("PostLensFlare", mQuad, mFlareFrameBuffer->getAttachmentLocations(),
                                       {{"uSamplerFlare", mSamplerFlare}, {"uSamplerOcclusion", mSamplerOcclusion}},
                                       {{"uFlarePosition", mFlarePosition},
                                        {"uScaleFactor", mScaleFactor},
                                        {"uFlareColor", mFlareColor},
                                        {"uProportions", mProportions},
                                        {"uExtraFlarePass", mExtraFlarePass},
                                        {"uExtraFlareIntensity", mExtraFlareIntensity}});
    mOcclusionProgram = PassProgram::build("PostSunOcclusion", mQuad, mOcclusionFrameBuffer->getAttachmentLocations(),
                                           {{"uSamplerDepth", mSamplerDepth}},
                                           {{"uSunPosition", mFlarePosition}, {"uSunSize", mSunSize}});
    PassProgram::sayWhenBroken(mFlareProgram, "LensFlare", "PostLensFlare");
    PassProgram::sayWhenBroken(mOcclusionProgram, "LensFlare", "PostSunOcclusion");
}

void RendererLensFlare::updateTextures(std::shared_ptr<TextureSet> set)
{
    if (const auto& colour = set->mTextures[TextureSet::eColor])
        mFlareFrameBuffer->attachColorTexture("fFragData0", colour);
}

RendererLensFlare::Ghost RendererLensFlare::ghost(int i, glm::vec2 sun)
{
    // For six ghosts, t runs -0.5, -0.3, -0.1, 0.1, 0.3, 0.5, so the ghosts lie on the line from
    // -sun/2 to sun/2 through the centre and none sits exactly at it.
    const float t = float(i) / (kGhostFlareCount - 1.0f) - 0.5f;
    Ghost g{t * sun, 0.0f, 1.0f};
    // s is 1 / (10 |p|). For a sun at (0.6, 0.8) and i = 0, p = (-0.3, -0.4) and |p| = 0.5, so s =
    // 0.2, giving scale 0.2 and brightness sqrt(0.2) ≈ 0.45. A sun at the centre gives |p| = 0 and
    // an infinite s, which the caps turn into scale 2 and brightness 1.
    const float s = float(1.0 / std::sqrt(100.0 * (double(g.position.x) * g.position.x +
                                                   double(g.position.y) * g.position.y)));
    g.scale = s <= 2.0f ? s : 2.0f;
    g.brightness = s < 1.0f ? std::sqrt(s) : 1.0f;
    return g;
}

void RendererLensFlare::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("LensFlare");
    if (!set->mTextures[TextureSet::eColor]) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << "LensFlare::render: no colour image in the texture set, nothing drawn"
                                  << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    if (!PassProgram::allWork(mFlareProgram, mOcclusionProgram))
        return; // the input stays as it is
    float wormholeBlend = 0.0f;
    if (auto* game = dynamic_cast<SceneGame*>(mScene.get()); game && game->mPlayer)
        wormholeBlend = game->mPlayer->mWormholeBlend;
    updateTextures(set);

    const FrameSize size = FrameSize::of(mScene, "LensFlare", mWarnedNoScene);
    std::shared_ptr<Kit::Scene::Camera> camera = mScene ? mScene->getCamera() : nullptr;
    const glm::mat4 projection = camera ? camera->getProjectionMatrix() : glm::mat4(1.0f);
    // Only the rotation of the stack's top is kept, since the sun is a direction and the view's
    // translation must not move it.
    const glm::mat3 view(Kit::Scene::MatrixStack::the()->top());
    const glm::vec3 eye = glm::transpose(glm::inverse(view)) * mSunDirection;
    // The eye-space direction is projected as if it were a point at that offset from the eye.
    const glm::vec4 clip = projection * glm::vec4(eye, 1.0f);
    // A sun beside or behind the eye (w not above 0) has no place on the
    // screen: the division would give no number or a mirrored point.
    const bool ahead = clip.w > 0.0f;
    mSunProjection = ahead ? glm::vec3(clip) / clip.w : glm::vec3(0.0f, 0.0f, 1.0f);
    // z below 1 keeps out points beyond the far plane. The zero-w fallback has z = 1, so it always
    // ends up as not in front.
    mSunInFront = ahead && mSunProjection.z < 1.0f && std::isfinite(mSunProjection.x) &&
                  std::isfinite(mSunProjection.y);
    if (mSunInFront)
        drawSunFlares(float(size.width), float(size.height), wormholeBlend);
    // Engine flares are added even when the sun is behind the camera and no sun flares were drawn.
    drawExtraFlares();
}

void RendererLensFlare::drawSunFlares(float width, float height, float wormholeBlend)
{
    const glm::vec2 sun(mSunProjection);
    // How much of the sun the scene hides: three frame pixels apart in the depth.
    mOcclusionFrameBuffer->bind();
    mFlarePosition->setValue(sun);
    // The sampled area is three frame pixels wide in each direction; at 1280 x 720 that is 0.0023
    // x 0.0042.
    mSunSize->setValue(glm::vec2(3.0f / width, 3.0f / height));
    mOcclusionProgram->use();
    drawQuad();

    // The glow at the sun, dimmed away in a wormhole.
    mExtraFlarePass->setValue(0.0f);
    // The extra-flare flag is put back to 0 before this draw because drawExtraFlares leaves it at
    // 1 from the previous frame.
    mFlareFrameBuffer->bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // At a wormhole blend of 1, the glow's colour is all zero and it adds nothing. Red is weighted
    // 1.5 against the other channels.
    const float g = 1.0f - wormholeBlend;
    // The width-to-height ratio, for example 1920 / 1080 ≈ 1.78.
    mProportions->setValue(glm::vec2(1.0f, width / height));
    mFlarePosition->setValue(sun);
    mScaleFactor->setValue(0.6f);
    mFlareColor->setValue(glm::vec4(1.5f * g, g, g, g));
    mSamplerFlare->setValue(mGlowTexture);
    mFlareProgram->use();
    drawQuad();

    // The ghosts on the line from the sun through the centre.
    mSamplerFlare->setValue(mGhostTexture);
    for (int i = 0; float(i) < kGhostFlareCount; ++i) {
        const Ghost g = ghost(i, sun);
        mFlarePosition->setValue(g.position);
        mScaleFactor->setValue(g.scale);
        // Tints cycle with i % 3, so each of the three is used by two ghosts.
        mFlareColor->setValue(g.brightness * kGhostColours[i % 3]);
        mFlareProgram->use();
        drawQuad();
    }
    // Blending ends disabled, whatever it was before the pass.
    glDisable(GL_BLEND);
}

void RendererLensFlare::drawExtraFlares()
{
    // With no engine flares, no GL state is touched.
    if (mExtraFlarePositions.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    mExtraFlarePass->setValue(1.0f);
    mFlareFrameBuffer->bind();
    // Engine flares use the game-supplied proportion (default 640, 1) rather than the frame's
    // aspect ratio, and a white colour. Their strength comes from the extra-flare intensity
    // uniform set through setExtraFlareIntensity.
    mProportions->setValue(mExtraFlareProportion);
    mSamplerFlare->setValue(mExtraFlareTexture);
    mScaleFactor->setValue(1.0f);
    mFlareColor->setValue(glm::vec4(1.0f));
    for (const glm::vec2& position : mExtraFlarePositions) {
        mFlarePosition->setValue(position);
        mFlareProgram->use();
        drawQuad();
    }
    glDisable(GL_BLEND);
}

/*
 * Implements the bloom with four framebuffers, seven programs built from three shader files, and
 * two scratch textures taken from the set's free pool. The pass's geometry lives in shared uniform
 * objects: render writes the offsets and the scale on each frame, setWidth writes the blur widths,
 * and each program reads them when it is used. The source, half and quarter framebuffers draw into
 * A and B, while the composite framebuffer draws back into the colour input, so scratch must be
 * wired before a frame (render takes free textures itself otherwise).
 */
#include "Renderer/RendererBloom.h"

#include "GPUProfiler.h"
#include "Kit/Utils/Log.h"
#include "Renderer/FrameSize.h"
#include "Renderer/PassProgram.h"
#include "Renderer/TextureSet.h"

using namespace Kit::OpenGL;

namespace {
// Wraps a value in a new shared uniform object.
template <typename T>
std::shared_ptr<UniformValue<T>> constant(const T& value)
{
    return std::make_shared<UniformValue<T>>(value);
}
} // namespace

RendererBloom::RendererBloom()
    : mSamplerColor(std::make_shared<UniformTexture>()), mSamplerB(std::make_shared<UniformTexture>()),
      mSamplerA(std::make_shared<UniformTexture>()), mScale(constant(0.0f)), mThreshold(constant(0.0f)),
      mHalfWidth(constant(0.0f)), mQuarterWidth(constant(0.0f)), mOffsetHalfFirstBlur(constant(glm::vec2(0.0f))),
      mOffsetQuarterFirstBlur(constant(glm::vec2(0.0f))), mOffsetQuarterReduction(constant(glm::vec2(0.0f))),
      mOffsetHalfReduction(constant(glm::vec2(0.0f)))
{
    initialize();
}

RendererBloom::~RendererBloom() = default;

void RendererBloom::initialize()
{
    // Each framebuffer first gets a registry texture as a placeholder, so getAttachmentLocations
    // has an output to report when the programs are built; updateTextures later attaches the
    // scratch textures.
    const std::shared_ptr<Texture> placeholder = TextureSet::Registry::the()->query("DeferredTexture1");
    for (auto* framebuffer : {&mSourceFrameBuffer, &mHalfFrameBuffer, &mQuarterFrameBuffer, &mCompositeFrameBuffer}) {
        *framebuffer = std::make_shared<FrameBufferObject>();
        if (placeholder)
            (*framebuffer)->attachColorTexture("fFragData0", placeholder);
    }
    // All programs share the source framebuffer's output locations; every framebuffer attaches its
    // one texture under "fFragData0".
    const auto outputs = mSourceFrameBuffer->getAttachmentLocations();
    mSourceProgram = PassProgram::build("PostBloomSource", mQuad, outputs, {{"uSamplerColor", mSamplerColor}},
                                        {{"uThreshold", mThreshold}});
    auto reduction = [&](const std::shared_ptr<UniformTexture>& input, const std::shared_ptr<Uniform2f>& offset) {
        return PassProgram::build("PostBloomScale", mQuad, outputs, {{"uSamplerColor", input}},
                                  {{"uOffset", offset}, {"uScaleFactor", constant(2.0f)}});
    };
    mHalfReduction = reduction(mSamplerA, mOffsetHalfReduction);
    mQuarterReduction = reduction(mSamplerB, mOffsetQuarterReduction);
    auto blur = [&](const std::shared_ptr<UniformTexture>& input, const std::shared_ptr<Uniform>& offset,
                    const std::shared_ptr<Uniform1f>& width, glm::vec2 direction) {
        return PassProgram::build("PostBloomBlur", mQuad, outputs, {{"uSamplerColor", input}},
                                  {{"uOffset", offset},
                                   {"uWidth", width},
                                   {"uBlurVector", constant(direction)},
                                   {"uScale", mScale}});
    };
    mHalfFirstBlur = blur(mSamplerB, mOffsetHalfFirstBlur, mHalfWidth, {1.0f, -1.0f});
    // Each composite blur has a zero offset and runs along the other diagonal from its first blur:
    // (1, -1) then (1, 1) on the half path, (1, 1) then (1, -1) on the quarter path.
    mHalfCompositeBlur = blur(mSamplerA, constant(glm::vec2(0.0f)), mHalfWidth, {1.0f, 1.0f});
    mQuarterFirstBlur = blur(mSamplerA, mOffsetQuarterFirstBlur, mQuarterWidth, {1.0f, 1.0f});
    mQuarterCompositeBlur = blur(mSamplerB, constant(glm::vec2(0.0f)), mQuarterWidth, {1.0f, -1.0f});
    // Each program is said once, though several passes of the bloom share it.
    PassProgram::sayWhenBroken(mSourceProgram, "Bloom", "PostBloomSource");
    PassProgram::sayWhenBroken(mHalfReduction, "Bloom", "PostBloomScale");
    PassProgram::sayWhenBroken(mHalfFirstBlur, "Bloom", "PostBloomBlur");
}

void RendererBloom::setWidth(float width)
{
    // Example: a width of 24 gives a half width of 12 and a quarter width of 6; 12 is above 10, so
    // the quarter path is used.
    mHalfWidth->setValue(width * 0.5f);
    mQuarterWidth->setValue(width * 0.25f);
}

void RendererBloom::updateTextures(std::shared_ptr<TextureSet> set)
{
    std::shared_ptr<Texture> a = set->getFreeFullscreenTexture();
    std::shared_ptr<Texture> b = set->getFreeFullscreenTexture();
    // Equal textures are refused too: the half reduction reads A while writing B, and the quarter
    // reduction reads B while writing A.
    if (!a || !b || a == b) {
        Kit::Utils::warning() << "Bloom::updateTextures: no two free scratch textures, the pass keeps its previous ones"
                              << std::endl;
        return;
    }
    mTextureA = std::move(a);
    mTextureB = std::move(b);
    mSamplerA->setValue(mTextureA);
    mSourceFrameBuffer->attachColorTexture("fFragData0", mTextureA);
    mHalfFrameBuffer->attachColorTexture("fFragData0", mTextureB);
    // When the quarter framebuffer draws into A, the half reduction has already read the full
    // source image that A holds.
    mQuarterFrameBuffer->attachColorTexture("fFragData0", mTextureA);
    mSamplerB->setValue(mTextureB);
}

bool RendererBloom::scratchUsable(const std::shared_ptr<Texture>& input) const
{
    // Scratch must exist and differ from the colour input, because the composite draws onto that
    // input.
    return mTextureA && mTextureB && mTextureA != input && mTextureB != input;
}

void RendererBloom::render(std::shared_ptr<TextureSet> set, float)
{
    GPUProfiler scope("Bloom");
    const std::shared_ptr<Texture> input = set->mTextures[TextureSet::eColor];
    if (!input) {
        if (!mWarnedEmptyInput)
            Kit::Utils::warning() << "Bloom::render: no colour image in the texture set, nothing drawn" << std::endl;
        mWarnedEmptyInput = true;
        return;
    }
    if (!PassProgram::allWork(mSourceProgram, mHalfReduction, mQuarterReduction, mHalfFirstBlur, mHalfCompositeBlur,
                              mQuarterFirstBlur, mQuarterCompositeBlur))
        return; // the input stays as it is
    if (!scratchUsable(input)) {
        // A chain that was never wired: scratch space must not be the frame itself.
        Kit::Utils::warning() << "Bloom::render: the scratch textures are not wired, taking free ones" << std::endl;
        // If the pool still has no fitting pair, the second check gives up without drawing.
        updateTextures(set);
        if (!scratchUsable(input))
            return;
    }
    const FrameSize size = FrameSize::of(mScene, "Bloom", mWarnedNoScene);
    const double w = size.width, h = size.height, m = mMargin;
    const float W = float(size.width), H = float(size.height);

    // The offsets are recomputed from the scene on every frame, so a new frame size takes effect
    // without rewiring.
    mOffsetHalfReduction->setValue({0.0f, -H / 2.0f});
    mOffsetQuarterReduction->setValue({-3.0f * W / 4.0f, -H / 2.0f});
    mOffsetQuarterFirstBlur->setValue({3.0f * W / 4.0f, 3.0f * H / 4.0f});
    mOffsetHalfFirstBlur->setValue({0.0f, H / 2.0f});

    mSamplerColor->setValue(input);
    mCompositeFrameBuffer->bind();
    mCompositeFrameBuffer->attachColorTexture("fFragData0", input);

    // The full frame for the source and the composite, as the chain keeps it.
    glViewport(0, 0, GLsizei(w), GLsizei(h));
    mSourceFrameBuffer->bind();
    mSourceProgram->use();
    drawQuad();

    // Example with a 1280 x 720 frame: the half viewport starts at (-10, 350) and spans 660 x 380;
    // the quarter one below starts at (950, 530) and spans 340 x 200.
    glViewport(GLint(-mMargin), GLint(h / 2 - m), GLsizei(w / 2 + 2 * m), GLsizei(h / 2 + 2 * m));
    mHalfFrameBuffer->bind();
    mHalfReduction->use();
    drawQuad();

    mQuarterFrameBuffer->bind();
    glViewport(GLint(3 * w / 4 - m), GLint(3 * h / 4 - m), GLsizei(w / 4 + 2 * m), GLsizei(h / 4 + 2 * m));
    mQuarterReduction->use();
    drawQuad();

    // Wide blur: the quarter image in A is blurred into the lower-left corner of B, then
    // composited at scale 0.25. Narrow blur: the half image in B is blurred into the lower-left
    // corner of A, then composited at scale 0.5.
    if (usesQuarterPath()) {
        mHalfFrameBuffer->bind();
        // mScale is shared by all four blur programs, so it is 1 for the first blur and changed
        // before the composite.
        mScale->setValue(1.0f);
        glViewport(GLint(-mMargin), GLint(-mMargin), GLsizei(w / 4 + 2 * m), GLsizei(h / 4 + 2 * m));
        mQuarterFirstBlur->use();
        drawQuad();
        mScale->setValue(0.25f);
    } else {
        mQuarterFrameBuffer->bind();
        mScale->setValue(1.0f);
        glViewport(0, 0, GLsizei(w / 2 + 2 * m), GLsizei(h / 2 + 2 * m));
        mHalfFirstBlur->use();
        drawQuad();
        mScale->setValue(0.5f);
    }
    glEnable(GL_BLEND);
    // Blending with (one, one) adds the glow onto the colour input instead of replacing it.
    glBlendFunc(GL_ONE, GL_ONE);
    glViewport(0, 0, GLsizei(W), GLsizei(H));
    mCompositeFrameBuffer->bind();
    (usesQuarterPath() ? mQuarterCompositeBlur : mHalfCompositeBlur)->use();
    drawQuad();
    // Blending is switched off again so that later passes draw without it.
    glDisable(GL_BLEND);
}

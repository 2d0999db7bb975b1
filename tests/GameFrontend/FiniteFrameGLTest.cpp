// Every value a frame of play leaves in the float textures is a number: the
// G-buffer the game renderer fills and every image of the post chain, read
// back after each pass as the chain draws the frame (a pass added to the chain
// is read back too), with the colour bars run empty, half of them empty and
// half full, and the ship standing still. One value that is not a number turns
// black in the lighting, and the passes that read their neighbours
// (reflections, blur, bloom, motion blur) spread it over the race.
#include "AssembledGame.h"
#include "GameChainFixture.h"

#include "Combo/ComboHookup.h"
#include "GameFrontend/GameRenderChain.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Renderer/ParticleHookup.h"
#include "Renderer/Renderer.h"
#include "Renderer/TextureSet.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Settings/Settings.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kFiniteFrame = 1.0f / 10.0f;

bool holdsFloats(GLenum internalFormat)
{
    switch (internalFormat) {
    case GL_R16F:
    case GL_R32F:
    case GL_RG16F:
    case GL_RG32F:
    case GL_RGB16F:
    case GL_RGB32F:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case GL_R11F_G11F_B10F:
        return true;
    default:
        return false;
    }
}

// Each float texture of the registry that holds a value that is not a
// number: its name, how many such values and where the first one is.
std::vector<std::string> nonFiniteTextures()
{
    std::vector<std::string> found;
    auto registry = TextureSet::Registry::the();
    for (const auto& [name, texture] : *registry) {
        if (!texture || !holdsFloats(texture->getInternalFormat()))
            continue;
        const GLenum target = texture->getTarget();
        if (target != GL_TEXTURE_2D && target != GL_TEXTURE_RECTANGLE)
            continue;
        const int width = texture->getWidth(), height = texture->getHeight();
        std::vector<glm::vec4> texels(std::size_t(width) * std::size_t(height));
        texture->bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(target, 0, GL_RGBA, GL_FLOAT, texels.data());
        std::size_t bad = 0, first = 0;
        for (std::size_t i = 0; i < texels.size(); ++i) {
            const glm::vec4& t = texels[i];
            if (std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z) && std::isfinite(t.w))
                continue;
            if (bad++ == 0)
                first = i;
        }
        if (bad > 0)
            found.push_back(name + " (" + std::to_string(bad) + " texels, the first at " +
                            std::to_string(first % std::size_t(width)) + ", " +
                            std::to_string(first / std::size_t(width)) + ")");
    }
    return found;
}

// Every float texture of the registry set to 0, as the program starts them:
// what one case leaves (the after-image trail, the luminance levels) does not
// reach the next.
void clearFloatTextures()
{
    Kit::OpenGL::FrameBufferObject framebuffer;
    for (const auto& [name, texture] : *TextureSet::Registry::the()) {
        if (!texture || !holdsFloats(texture->getInternalFormat()))
            continue;
        framebuffer.attachColorTexture("fClear", texture);
        framebuffer.bind();
        const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, zero);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::string passNameOf(GameRenderChain& chain, const Renderer* renderer)
{
    for (const char* name : GameRenderChain::kChain)
        if (chain.pass(name) == renderer)
            return name;
    return "an unnamed pass";
}

// One frame of the chain as the game draws it, with every float texture read
// back after each pass: the passes in the order they drew, and what is not a
// number, by pass.
struct PassByPass {
    std::vector<std::string> passes;
    std::vector<std::string> faults;
};

PassByPass framePassByPass(GameRenderChain& chain, float seconds)
{
    PassByPass frame;
    chain.render(seconds, [&](const Renderer& drawn) {
        frame.passes.push_back(passNameOf(chain, &drawn));
        for (const std::string& texture : nonFiniteTextures())
            frame.faults.push_back("after " + frame.passes.back() + ": " + texture);
    });
    return frame;
}

class FiniteFrameGL : public GameChainFixture
{
};

} // namespace

// A demo run under way, every pass of the chain switched on; the case's bars
// and speed are held through a second of play and the frame that is checked.
TEST_F(FiniteFrameGL, EveryFloatTextureOfTheGBufferAndTheChainHoldsOnlyNumbers)
{
    Settings<int>::the()->set("PLAYER_Controller", 0);
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
    ComboHookup::install();
    ParticleHookup::install();

    const struct Case {
        const char* name;
        std::vector<float> bars; // repeated over the player's bars
        float speed;             // below 0: as the run makes it
    } cases[] = {
        {"every bar at 0", {0.0f}, -1.0f},
        {"bars at 0 and 1 mixed", {0.0f, 1.0f}, -1.0f},
        {"the ship's speed at 0", {1.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (glGetError() != GL_NO_ERROR) {
        }
        clearFloatTextures();
        AssembledGame run(4242);
        run.startRun(true);
        for (auto pass : {GameFrontend::Pass::Sepia, GameFrontend::Pass::MotionBlur})
            ASSERT_TRUE(run.frontend->enablePass(pass));
        // The hue turn as an item starts it: the run switches it off again
        // unless its time is running.
        run.game->enableHueTurn();
        Player& player = *run.scene->mPlayer;
        const auto hold = [&] {
            for (unsigned int i = 0; i < player.getBarCount(); ++i)
                player.setBar(i, c.bars[i % c.bars.size()]);
            if (c.speed >= 0.0f)
                player.setSpeed(c.speed);
        };
        for (int frame = 0; frame < 10; ++frame) {
            hold();
            run.manager->update(kFiniteFrame);
        }
        ASSERT_EQ(run.manager->getCurrentState(), run.game) << "the run goes on";
        hold();
        ASSERT_NE(run.frontend->chain(), nullptr);
        const PassByPass frame = framePassByPass(*run.frontend->chain(), kFiniteFrame);
        EXPECT_EQ(frame.passes, std::vector<std::string>(GameRenderChain::kChain.begin(), GameRenderChain::kChain.end()))
            << "every pass of the chain, switched on, is read back";
        std::string listed;
        for (const std::string& fault : frame.faults)
            listed += "\n  " + fault;
        EXPECT_TRUE(frame.faults.empty()) << "values that are not numbers:" << listed;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

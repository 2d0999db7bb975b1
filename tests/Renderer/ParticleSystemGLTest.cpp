// The GPU particle system under Xvfb: particles drawn as additive sprites into
// the scene colour texture, moved and dropped by the transform-feedback step,
// the count taken from the step a frame ago, the integer seed kept exact, the
// capacity limit, use before the shared part exists, and the scene hook-up.
#include "RendererGLFixture.h"

#include "CapturedStdout.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Renderer/ParticleHookup.h"
#include "Renderer/ParticleSystem.h"
#include "Scene/ParticleSystemSetup.h"
#include "Scene/SceneGame.h"
#include "Scene/SceneGameHooks.h"

#include <glm/gtc/matrix_transform.hpp>

#include <climits>
#include <cstdlib>
#include <filesystem>

using namespace RendererTest;

namespace {

class ParticleSystemGL : public RendererGL
{
protected:
    void SetUp() override
    {
        RendererGL::SetUp();
        ParticleSystem::init();
        ParticleSystem::rendererIsReady = true;
        ParticleSystem::proj->setValue(glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 100.0f));
        ParticleSystem::view->setValue(glm::mat4(1.0f));
        clearTarget();
    }

    void TearDown() override
    {
        ParticleSystem::rendererIsReady = false;
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        RendererGL::TearDown();
    }

    static void clearTarget()
    {
        ASSERT_TRUE(ParticleSystem::mFBOparticles);
        ParticleSystem::mFBOparticles->bind();
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The particle pass's state around one system's render.
    static void renderLikeThePass(ParticleSystem& system, float dt)
    {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
        system.render(dt);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    static Picture colour() { return read(texture("DeferredTexture2")); }

    // Brightness-weighted centre and total brightness of a picture.
    static glm::vec3 glow(const Picture& picture)
    {
        glm::vec3 sum(0.0f);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const glm::vec4 p = picture.at(x, y);
                const float b = p.r + p.g + p.b;
                sum += glm::vec3(x * b, y * b, b);
            }
        return sum.z > 0.0f ? glm::vec3(sum.x / sum.z, sum.y / sum.z, sum.z) : glm::vec3(0.0f);
    }

    // The live count once the card has delivered it.
    static int settledCount(ParticleSystem& system)
    {
        glFinish();
        system.refreshLiveCount();
        return system.getLiveCount();
    }
};

// A system whose card "has not finished" its step for as long as the test says.
class SlowCardSystem : public ParticleSystem
{
public:
    using ParticleSystem::ParticleSystem;
    bool ready = true;

protected:
    bool stepResultAvailable() const override { return ready && ParticleSystem::stepResultAvailable(); }
};

TEST_F(ParticleSystemGL, EmittedParticlesMoveAcrossThePictureAndDieWithTheirCount)
{
    ParticleSystem system(1000);
    ASSERT_TRUE(system.isUsable());
    // A long-lived group flying right, a short-lived one flying up.
    system.emitExplosion(60, glm::vec3(-1.5f, 0.0f, -6.0f), 1.0f, 0.4f, 0.95f, 0.0f, glm::vec3(3.0f, 0.0f, 0.0f));
    system.emitExplosion(40, glm::vec3(0.0f, -1.0f, -6.0f), 1.0f, 0.4f, 0.35f, 0.0f, glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(system.getPendingCount(), 100);

    std::vector<int> counts;
    std::vector<glm::vec3> glows;
    for (int frame = 0; frame < 12; ++frame) {
        clearTarget();
        renderLikeThePass(system, 0.1f);
        glFinish();
        const Picture picture = colour();
        glows.push_back(glow(picture));
        if (frame == 0 || frame == 2 || frame == 5 || frame == 11)
            save(picture, "particles_frame" + std::to_string(frame));
        counts.push_back(settledCount(system));
    }
    // Pending records went into the first step unmoved.
    EXPECT_EQ(system.getPendingCount(), 0);
    // 0.1 s per frame: the short group (0.35 s) is gone after its fourth
    // step, the long one (0.95 s) after its tenth.
    EXPECT_EQ(counts[0], 100);
    EXPECT_EQ(counts[2], 100);
    EXPECT_EQ(counts[3], 60);
    EXPECT_EQ(counts[8], 60);
    EXPECT_EQ(counts[9], 0);
    EXPECT_EQ(counts[11], 0);
    // Drawn additively at first, moving right, then nothing.
    EXPECT_GT(glows[1].z, 1.0f);
    EXPECT_GT(glows[5].x, glows[1].x + 10.0f) << "the particles did not move right";
    EXPECT_GT(glows[5].z, 0.0f);
    EXPECT_EQ(glows[11].z, 0.0f) << "dead particles are still drawn";
}

TEST_F(ParticleSystemGL, TheSeedTravelsAsAnExactIntegerAndTheDeadAreDroppedInOrder)
{
    ParticleSystem system(100);
    ParticleSystem::mSeed = INT_MAX - 4;
    for (int i = 0; i < 8; ++i)
        system.emitParticlePoint(1, glm::vec3(float(i), 0.0f, -5.0f), glm::vec3(0.0f), 1.0f, i % 2 ? 0.05f : 5.0f,
                                 0.0f);
    system.update(0.0f);
    ASSERT_EQ(settledCount(system), 8);
    system.update(0.1f); // the odd ones (0.05 s) die
    ASSERT_EQ(settledCount(system), 4);
    const std::vector<ParticleRecord> records = system.readBack();
    ASSERT_EQ(records.size(), 4u);
    const int expected[] = {INT_MAX - 4, INT_MAX - 2, 0, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].seed, expected[i]);
        EXPECT_FLOAT_EQ(records[i].position[0], float(2 * i));
        EXPECT_NEAR(records[i].velocity[3], 4.9f, 1e-4f);
        EXPECT_FLOAT_EQ(records[i].lifetime, 5.0f);
    }
    ParticleSystem::mSeed = 1;
}

TEST_F(ParticleSystemGL, ACountNotReadyYetHoldsTheStepInsteadOfPullingInStaleRecords)
{
    SlowCardSystem system(1000);
    system.emitParticlePoint(50, glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(1.0f, 0.0f, 0.0f), 0.3f, 10.0f, 0.0f);
    system.update(0.0f);
    ASSERT_EQ(settledCount(system), 50);
    // Fill the other buffer with more records than the current step will have.
    const int before = system.getCurrentBuffer();

    system.emitParticlePoint(30, glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(1.0f, 0.0f, 0.0f), 0.3f, 0.05f, 0.0f);
    system.update(0.1f); // 80 written, the 30 die at the next step
    EXPECT_NE(system.getCurrentBuffer(), before);
    system.ready = false;
    clearTarget();
    renderLikeThePass(system, 0.1f);
    // The count of that step is not there: nothing drawn, no step taken.
    EXPECT_EQ(system.getLiveCount(), -1);
    EXPECT_NE(system.getCurrentBuffer(), before);
    EXPECT_EQ(glow(colour()).z, 0.0f);
    system.update(0.1f); // second frame without it: still held
    EXPECT_EQ(system.getLiveCount(), -1);
    // A card that never reports ready is waited for after a few frames.
    system.update(0.1f);
    EXPECT_EQ(system.getCurrentBuffer(), before);
    system.ready = true;
    EXPECT_EQ(settledCount(system), 50) << "the held time killed the short-lived group";
    for (const ParticleRecord& record : system.readBack()) {
        EXPECT_GT(record.velocity[3], 0.0f);
        EXPECT_FLOAT_EQ(record.lifetime, 10.0f);
        // 0.1 s moved, then 0.3 s held and made up in one step.
        EXPECT_NEAR(record.position[0], 0.4f, 0.05f);
    }
}

TEST_F(ParticleSystemGL, AFullSystemKeepsItsSurvivorsAndLosesTheNewest)
{
    ParticleSystem system(100);
    system.emitParticlePoint(70, glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(0.0f), 0.3f, 10.0f, 0.0f);
    system.update(0.0f);
    ASSERT_EQ(settledCount(system), 70);
    const int firstNew = ParticleSystem::mSeed;
    system.emitParticlePoint(25, glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(0.0f), 0.3f, 10.0f, 0.0f);
    system.emitParticlePoint(25, glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(0.0f), 0.3f, 10.0f, 0.0f);
    EXPECT_EQ(system.getPendingCount(), 50); // both emissions wait together
    system.update(0.01f);
    EXPECT_EQ(settledCount(system), 100);
    const std::vector<ParticleRecord> records = system.readBack();
    EXPECT_EQ(records.back().seed, firstNew + 29);
    // A system that is never emitted into draws nothing and counts 0.
    ParticleSystem empty(10);
    renderLikeThePass(empty, 0.1f);
    EXPECT_EQ(settledCount(empty), 0);
}

TEST_F(ParticleSystemGL, ASystemMadeBeforeInitDoesNothingAndSaysSoOnce)
{
    ParticleSystem::release();
    TestSupport::CapturedStdout captured;
    {
        ParticleSystem early(100);
        EXPECT_FALSE(early.isUsable());
        early.emitExplosion(10, glm::vec3(0.0f), 1.0f, 1.0f, 1.0f, 0.0f, glm::vec3(0.0f));
        early.render(0.1f);
        early.update(0.1f);
        early.render(0.1f);
        EXPECT_EQ(early.getLiveCount(), 0);
    }
    EXPECT_EQ(captured.count("Did you forget to call ParticleSystem::init() ?"), 1);
    EXPECT_EQ(captured.count("made before ParticleSystem::init()"), 1);
    ParticleSystem::init();
}

// Shader files missing: init() says once that particles are not drawn, and
// the many systems of a scene made afterwards add nothing to the log.
TEST_F(ParticleSystemGL, ProgramsThatDidNotBuildAreReportedOnceForAllSystems)
{
    const auto data = std::filesystem::current_path();
    const auto empty = std::filesystem::path(std::getenv("HOME")) / "no-shaders";
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    TestSupport::CapturedStdout captured;
    ParticleSystem::init();
    for (int i = 0; i < 4; ++i) {
        ParticleSystem system(50);
        EXPECT_FALSE(system.isUsable());
        system.emitExplosion(10, glm::vec3(0.0f), 1.0f, 1.0f, 1.0f, 0.0f, glm::vec3(0.0f));
        system.update(0.1f);
        system.render(0.1f);
    }
    std::filesystem::current_path(data);
    EXPECT_EQ(captured.count("particle programs did not build"), 1) << captured.text();
    EXPECT_EQ(captured.count("Did you forget to call ParticleSystem::init() ?"), 0) << captured.text();
    ParticleSystem::init();
}

TEST_F(ParticleSystemGL, NothingIsDrawnOrSteppedBeforeTheRendererIsReady)
{
    ParticleSystem system(100);
    ParticleSystem::rendererIsReady = false;
    system.emitExplosion(10, glm::vec3(0.0f, 0.0f, -5.0f), 1.0f, 0.3f, 1.0f, 0.0f, glm::vec3(0.0f));
    system.render(0.1f);
    EXPECT_EQ(system.getPendingCount(), 10);
    ParticleSystem::rendererIsReady = true;
    renderLikeThePass(system, 0.1f); // the first render steps once extra
    EXPECT_EQ(settledCount(system), 10);
}

TEST_F(ParticleSystemGL, TheSceneHookMakesSystemsAsTheSetupSays)
{
    ParticleHookup::install();
    SceneGameHooks& hooks = SceneGame::hooks();
    ASSERT_TRUE(hooks.initParticleSystems && hooks.createParticleSystem);
    hooks.initParticleSystems();
    const auto world = ParticleSystemSetup::worldSpace();
    std::unique_ptr<ParticleEmitter> made = hooks.createParticleSystem(world[3]);
    auto* system = dynamic_cast<ParticleSystem*>(made.get());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getMaxParticles(), 10000);
    EXPECT_EQ(system->mColorType, 1);
    EXPECT_EQ(system->mColor, glm::vec3(1.0f, 0.3f, 0.7f));
    EXPECT_TRUE(system->mShapeTexture);
    made->emitLine(5, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, 0.2f, 1.0f, 0.0f, glm::vec3(0.0f));
    EXPECT_EQ(system->getPendingCount(), 5);
    hooks.initParticleSystems = nullptr;
    hooks.createParticleSystem = nullptr;
}

} // namespace

/*
 * Builds the frame's render path from the passes the state manager holds, in the order of kChain,
 * and drives it. Passes are looked up by name each time they are needed, except five that are kept
 * as typed pointers. Before the path is wired, switching a pass edits its path node and flags the
 * renderer; after wiring, the switch goes through the path. render wires the path on its first
 * frame if updateRenderTargets has not run, feeds the lens flare and draws. It then marks the
 * particle system as ready and prints debug figures.
 */
#include "GameFrontend/GameRenderChain.h"

#include "Kit/Utils/Log.h"
#include "Renderer/RenderPath.h"
#include "Renderer/RenderRandom.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererDepthOfField.h"
#include "Renderer/ParticleSystem.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RendererBloom.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererLensFlare.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererReflections.h"
#include "Renderer/RendererTonemap.h"
#include "Renderer/TextureSet.h"
#include "Scene/SceneGame.h"
#include "MemInfo.h"
#include "GPUProfiler.h"
#include "Settings/Settings.h"
#include "StateSystem/StateManager.h"

#include <cstdlib>
#include <list>
#include <ctime>
#include <list>

// The constructor looks up every name here; the array order is the drawing order.
const std::array<const char*, GameRenderChain::kChainLength> GameRenderChain::kChain = {
    "RendererGame",      "RendererReflections", "RendererHueTurn", "RendererMotionBlur",
    "RendererBloom",     "RendererLensFlare",   "RendererSepia",   "RendererAfterImage",
    "RendererTonemap",   "RendererGui",         "RendererFXAA",    "RendererScreen"};

namespace {

// Maps each of the three switchable passes to the name it is registered under.
const char* passName(GameFrontend::Pass pass)
{
    switch (pass) {
    case GameFrontend::Pass::HueTurn:
        return "RendererHueTurn";
    case GameFrontend::Pass::Sepia:
        return "RendererSepia";
    case GameFrontend::Pass::MotionBlur:
        return "RendererMotionBlur";
    }
    return "";
}

// Motion blur and sepia start switched off; every other pass starts switched on.
bool enabledAtStart(const std::string& name) { return name != "RendererMotionBlur" && name != "RendererSepia"; }

// The video-memory figures and the GPU profile, every 3 s of processor time in debug mode.
void debugReport()
{
    if (!Settings<bool>::the()->get("MODES_DEBUG_ACTIVE"))
        return;
    // The first call only starts the clock, so the first report comes more than 3 s of processor
    // time later. std::clock counts processor time, not wall time.
    static std::clock_t last = std::clock();
    const std::clock_t now = std::clock();
    if (now - last <= 3 * CLOCKS_PER_SEC)
        return;
    // MemInfo is created at the first report.
    if (!MemInfo::instance)
        MemInfo::instance = std::make_unique<MemInfo>();
    MemInfo::instance->updateAllFreeMemory();
    Kit::Utils::debug() << MemInfo::instance->getMemInfoString();
    last = now;
    GPUProfiler::printAndClear();
}

} // namespace

GameRenderChain::GameRenderChain(StateManager& manager)
    : mManager(manager), mPath(std::make_unique<RenderPath>(std::make_shared<TextureSet>()))
{
    // Fetched before setScene, which hands the scene to the game renderer through this pointer.
    mRendererGame = static_cast<RendererGame*>(pass("RendererGame"));
    if (!mRendererGame)
        Kit::Utils::error() << "GameRenderChain: no RendererGame registered, the game draws nothing" << std::endl;
    // Without a scene of type SceneGame the cast gives null, and setScene returns at once, leaving
    // every pass without a scene.
    setScene(std::dynamic_pointer_cast<SceneGame>(manager.getScene("SceneGame")));
    mAfterImage = static_cast<RendererAfterImage*>(pass("RendererAfterImage"));
    mBloom = static_cast<RendererBloom*>(pass("RendererBloom"));
    mGui = static_cast<RendererGui*>(pass("RendererGui"));
    mLensFlare = static_cast<RendererLensFlare*>(pass("RendererLensFlare"));
    // The after-image trail starts with zero intensity.
    if (mAfterImage)
        mAfterImage->setIntensity(0.0f);
    if (mBloom) {
        mBloom->setThreshold(0.8f);
        mBloom->setWidth(35.0f);
    }
    if (mRendererGame) {
        mRendererGame->setAperture(0.2f);
        mRendererGame->setFocalLength(100.0f);
        mRendererGame->setFocus(3.0f);
    }

    // Linked only: the passes draw for the first time when the chain is wired,
    // at its first re-targeting or frame, once a run starts.
    for (const char* name : kChain) {
        Renderer* renderer = pass(name);
        if (!renderer) {
            Kit::Utils::warning() << "GameRenderChain: no pass \"" << name << "\" registered, the chain goes on without it"
                                  << std::endl;
            continue;
        }
        // A missing pass is skipped, so the path may hold fewer than twelve nodes.
        mPath->appendRenderer(renderer, enabledAtStart(name));
    }
}

GameRenderChain::~GameRenderChain() = default;

Renderer* GameRenderChain::pass(const std::string& name) const { return mManager.getRenderer(name).get(); }

bool GameRenderChain::setEnabled(GameFrontend::Pass which, bool enabled)
{
    Renderer* renderer = pass(passName(which));
    if (!renderer)
        return false;
    // Before wiring, the switch is only stored in the path node, to take effect when the path is
    // wired.
    if (!mWired)
        return switchUnwired(*renderer, enabled);
    return mPath->setEnabled(renderer, enabled);
}

bool GameRenderChain::switchUnwired(const Renderer& renderer, bool enabled)
{
    // Wired later with the switch as it is then.
    RenderPath::Node* node = mPath->findNode(&renderer);
    // A registered pass that is not in the path returns false.
    if (!node)
        return false;
    if (node->enabled != enabled) {
        node->enabled = enabled;
        node->renderer->mEnabledChanged = true;
    }
    return true;
}

void GameRenderChain::updateRenderTargets()
{
    mPath->updateRenderTargets();
    // From here on, setEnabled goes through the path, and render no longer wires it.
    mWired = true;
}

void GameRenderChain::setScene(const std::shared_ptr<SceneGame>& scene)
{
    if (!scene)
        return;
    // Each pass is looked up again by name and skipped when it is not registered.
    if (auto* reflections = static_cast<RendererReflections*>(pass("RendererReflections")))
        reflections->setScene(scene);
    if (mRendererGame)
        mRendererGame->setScene(scene);
    if (auto* bloom = static_cast<RendererBloom*>(pass("RendererBloom")))
        bloom->setScene(scene);
    if (auto* motionBlur = static_cast<RendererMotionBlur*>(pass("RendererMotionBlur")))
        motionBlur->setScene(scene);
    if (auto* lensFlare = static_cast<RendererLensFlare*>(pass("RendererLensFlare")))
        lensFlare->setScene(scene);
    if (auto* tonemap = static_cast<RendererTonemap*>(pass("RendererTonemap")))
        tonemap->setScene(scene);
    if (auto* depthOfField = static_cast<RendererDepthOfField*>(pass("RendererDepthOfField")))
        depthOfField->setScene(scene);
}

void GameRenderChain::setAfterImageIntensity(double intensity)
{
    if (mAfterImage)
        mAfterImage->setIntensity(static_cast<float>(intensity));
}

void GameRenderChain::clearAfterImage()
{
    // From this frame's picture before the GUI: the texture the pass read last
    // frame may hold the finished picture with the HUD by now.
    if (mAfterImage)
        mAfterImage->restartTrail();
}

void GameRenderChain::changeSkybox(int index)
{
    if (mRendererGame)
        mRendererGame->mSkyLoader.changeCubemap(index);
}

void GameRenderChain::setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen)
{
    if (mGui)
        mGui->setMenuScreen(screen);
}

float GameRenderChain::nextExtraFlareIntensity(float intensity, int random)
{
    // random / 2^31 lies in [0, 1); multiplying by 0.02 and subtracting 0.01 gives the step.
    // Example: random = 2^30 gives 0.5 * 0.02 - 0.01 = 0, and an intensity of 1.249 with a step of
    // 0.005 is held at 1.25.
    const float step = static_cast<float>(random) * (1.0f / 2147483648.0f) * 0.02f - 0.01f;
    const float next = intensity + step;
    if (next >= 1.25f)
        return 1.25f;
    if (next <= 0.75f)
        return 0.75f;
    return next;
}

void GameRenderChain::render(float seconds, const RenderPath::PassObserver& afterPass)
{
    // The ship's flares flicker a little; the walk goes on across runs.
    static float extraFlareIntensity = 1.0f;
    extraFlareIntensity = nextExtraFlareIntensity(extraFlareIntensity, RenderRandom::next());
    if (mLensFlare) {
        mLensFlare->setExtraFlareIntensity(extraFlareIntensity);
        // The ship's engines where the previous frame drew them.
        std::list<glm::vec2> engines;
        if (mRendererGame)
            engines.assign(mRendererGame->mFlarePositions.begin(), mRendererGame->mFlarePositions.end());
        mLensFlare->setExtraFlarePositions(std::move(engines));
        mLensFlare->setExtraFlareProportion(glm::vec2(0.5f * extraFlareIntensity));
        if (mRendererGame)
            mLensFlare->setExtraFlarePositions(
                std::list<glm::vec2>(mRendererGame->mFlarePositions.begin(), mRendererGame->mFlarePositions.end()));
    }
    if (!mWired)
        updateRenderTargets();
    mPath->render(seconds, afterPass);
    // Set only after a frame has been drawn through the path.
    ParticleSystem::rendererIsReady = true;
    debugReport();
}

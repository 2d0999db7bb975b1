#include "GameFrontend/GameRenderChain.h"

#include "Kit/Utils/Log.h"
#include "Renderer/RenderPath.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererDepthOfField.h"
#include "Renderer/RendererGame.h"
#include "Renderer/TextureSet.h"
#include "Scene/SceneGame.h"
#include "StateSystem/StateManager.h"

const std::array<const char*, GameRenderChain::kChainLength> GameRenderChain::kChain = {
    "RendererGame",      "RendererReflections", "RendererHueTurn", "RendererMotionBlur",
    "RendererBloom",     "RendererLensFlare",   "RendererSepia",   "RendererAfterImage",
    "RendererTonemap",   "RendererGui",         "RendererFXAA",    "RendererScreen"};

namespace {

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

bool enabledAtStart(const std::string& name) { return name != "RendererMotionBlur" && name != "RendererSepia"; }

} // namespace

GameRenderChain::GameRenderChain(StateManager& manager)
    : mManager(manager), mPath(std::make_unique<RenderPath>(std::make_shared<TextureSet>()))
{
    mRendererGame = static_cast<RendererGame*>(pass("RendererGame"));
    if (!mRendererGame)
        Kit::Utils::error() << "GameRenderChain: no RendererGame registered, the game draws nothing" << std::endl;
    setScene(std::dynamic_pointer_cast<SceneGame>(manager.getScene("SceneGame")));
    if (mRendererGame) {
        mRendererGame->setAperture(0.2f);
        mRendererGame->setFocalLength(100.0f);
        mRendererGame->setFocus(3.0f);
    }

    bool first = true;
    for (const char* name : kChain) {
        Renderer* renderer = pass(name);
        if (!renderer) {
            Kit::Utils::warning() << "GameRenderChain: no pass \"" << name << "\" registered, the chain goes on without it"
                                  << std::endl;
            continue;
        }
        if (first)
            mPath->setFirstRenderer(renderer, enabledAtStart(name));
        else
            mPath->insertRendererBefore(renderer, nullptr, enabledAtStart(name));
        first = false;
    }
    // A chain of one pass is not wired by any insertion.
    if (mPath->mFirst && !mPath->mFirst->next)
        mPath->updateRenderTargets();
}

GameRenderChain::~GameRenderChain() = default;

Renderer* GameRenderChain::pass(const std::string& name) const { return mManager.getRenderer(name).get(); }

bool GameRenderChain::setEnabled(GameFrontend::Pass which, bool enabled)
{
    Renderer* renderer = pass(passName(which));
    return renderer && mPath->setEnabled(renderer, enabled);
}

void GameRenderChain::updateRenderTargets() { mPath->updateRenderTargets(); }

void GameRenderChain::setScene(const std::shared_ptr<SceneGame>& scene)
{
    if (!scene)
        return;
    if (mRendererGame)
        mRendererGame->setScene(scene);
    if (auto* depthOfField = static_cast<RendererDepthOfField*>(pass("RendererDepthOfField")))
        depthOfField->setScene(scene);
}

void GameRenderChain::setAfterImageIntensity(double) {}

void GameRenderChain::setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>&) {}

void GameRenderChain::render(float seconds) { mPath->render(seconds); }

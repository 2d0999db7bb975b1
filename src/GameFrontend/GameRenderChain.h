#pragma once

#include "Renderer/RenderPath.h"
#include "StateSystem/GameFrontend.h"

#include <array>
#include <memory>
#include <string>

class Renderer;
class RendererAfterImage;
class RendererBloom;
class RendererGame;
class RendererGui;
class RendererLensFlare;
class SceneGame;
class StateManager;

namespace GUI {
class GuiMenuScreen;
} // namespace GUI

// The chain of passes every frame of play is drawn through, fetched from the
// state manager by name and put in this order, with their start switches:
//
//   RendererGame, RendererReflections, RendererHueTurn, RendererMotionBlur (off),
//   RendererBloom, RendererLensFlare, RendererSepia (off), RendererAfterImage,
//   RendererTonemap, RendererGui, RendererFXAA, RendererScreen.
//
// A name the manager does not hold is left out of the chain with one warning,
// so the chain works with the passes there are. "RendererDepthOfField" is
// fetched and given the scene but never drawn. Building the chain draws
// nothing: it is wired (every pass but the last draws once) at the first
// updateRenderTargets() or frame, so that the passes of play cost nothing
// before a run starts. Wiring needs the GL context current.
class GameRenderChain
{
public:
    static constexpr std::size_t kChainLength = 12;
    static const std::array<const char*, kChainLength> kChain;

    explicit GameRenderChain(StateManager& manager);
    ~GameRenderChain();
    GameRenderChain(const GameRenderChain&) = delete;
    GameRenderChain& operator=(const GameRenderChain&) = delete;

    // Switches a pass; false when it is not in the chain.
    bool setEnabled(GameFrontend::Pass pass, bool enabled);
    void updateRenderTargets();
    // The scene of a run, for every pass that reads it.
    void setScene(const std::shared_ptr<SceneGame>& scene);
    void setAfterImageIntensity(double intensity);
    // The after-image trail starts again from the next frame's scene.
    void clearAfterImage();
    // The game renderer shows that sky from now on (loaded face by face).
    void changeSkybox(int index);
    void setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen);
    // One frame through every switched-on pass; the lens flare gets the
    // ship's engine positions the game renderer gathered in the frame before.
    // `afterPass`, when given, is told of each pass once it has drawn.
    void render(float seconds, const RenderPath::PassObserver& afterPass = {});

    RenderPath& path() { return *mPath; }
    // The pass registered under that name, or null.
    Renderer* pass(const std::string& name) const;

    // One step of the ship flares' flicker: a step uniform in [-0.01, 0.01)
    // drawn from `random` (0 to 2^31 - 1), kept within [0.75, 1.25].
    static float nextExtraFlareIntensity(float intensity, int random);

private:
    bool switchUnwired(const Renderer& renderer, bool enabled);

    StateManager& mManager;
    std::unique_ptr<RenderPath> mPath;
    bool mWired = false;
    RendererGame* mRendererGame = nullptr;
    RendererAfterImage* mAfterImage = nullptr;
    RendererBloom* mBloom = nullptr;
    RendererGui* mGui = nullptr;
    RendererLensFlare* mLensFlare = nullptr;
};

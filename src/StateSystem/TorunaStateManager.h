#pragma once

#include "StateSystem/ShellControl.h"
#include "StateSystem/StateManager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class FullscreenTexturePool;
class RendererGame;

// The game's state manager: it assembles the whole game when it is made, in
// this order, each step finding by name what the steps before registered:
//
//   1. createSettings          the settings table with defaults and options
//   2. createDeferredTextures  the nine screen-sized pool textures
//   3. createRenderers         the thirteen passes under their class names
//   4. createScenes            the game scene "SceneGame"
//   5. createStates            "StateMainMenu" (current and active), "StateGame"
//   6. preloadAudio            every sample of "Audio/" into the sample cache
//
// Needs the window's OpenGL context to be current throughout. The picture files
// the construction asks for are read only when a run first needs them (see
// restartGame): the menu shows without them. Later it starts new runs
// (restartGame) and follows the window's size (resizeDeferredTextures).
// Everything it built goes, with its OpenGL objects, when it is destroyed: the
// context must still be current then.
class TorunaStateManager : public StateManager
{
public:
    // The registered names of the passes, in the order they are made.
    static const std::array<const char*, 13> kRendererNames;
    // The picture files (in the texture folder) that the construction reads
    // for the menu, in the order it does: the window has them decoded ahead
    // on worker threads while it opens (Kit::OpenGL::PicturePrefetch). Every
    // other picture it makes a texture of stays pending until a run starts.
    static const std::vector<std::string>& menuPictures();

    TorunaStateManager(const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse,
                       ShellControl shell = {});
    // The states go first (the game state writes the local highscores), then
    // the scenes, the passes and the pool textures, then the particle programs
    // and the combo display.
    ~TorunaStateManager() override;

    void createSettings() override;
    void createDeferredTextures() override;
    void createRenderers() override;
    void createScenes() override;
    void createStates() override;
    void preloadAudio();

    // A new run on a fresh scene: optionally with randomised tuning values,
    // switched to (reset) and in demo mode, in that order. The pictures still
    // pending (Kit::OpenGL::PendingPictures), on the first start those of the
    // whole run, start decoding on worker threads as it begins. Those the
    // passes draw with while the game state wires them up (compiling the
    // programs of play) are made as they are bound, from their decodes; the
    // rest are made before this returns: no frame of the run reads a picture.
    void restartGame(bool switchToGame, bool balancing, bool demo) override;

    // Re-allocates the pool at GFX_ScreenWidth x GFX_ScreenHeight, gives the
    // scene's camera the new size, lets the game renderer draw once into the
    // new textures and re-targets the game's passes when the game is current.
    // A zero width or height (a minimised window) changes nothing, nor does
    // the size the pool has already (the window reports its size once when it
    // starts): the menu's first frame does not wait for a frame of play.
    void resizeDeferredTextures() override;

    // The names of the samples preloadAudio finds in that folder: "*.wav" in
    // any case, files and folders alike, sorted by name ignoring case.
    static std::vector<std::string> listSamples(const std::string& folder);

    // The game renderer's draw routines of the layers above it: particles,
    // lightning, shield with the wormhole entry, and the combo display.
    static void installDrawHooks(RendererGame& renderer);

private:
    static StateManagerHooks hooks();
    void setUpRun(bool switchToGame, bool balancing, bool demo);
    void setResumeGameVisible(bool visible);

    ShellControl mShell;
    std::unique_ptr<FullscreenTexturePool> mPool;
};

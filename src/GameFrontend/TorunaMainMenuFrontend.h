#pragma once

#include "StateSystem/MainMenuFrontend.h"
#include "StateSystem/ShellControl.h"

#include <memory>
#include <string>

class FileStream;
class RendererGame;
class RendererGui;
class RendererScreen;
class StateManager;
class TextureSet;

// The main menu's frontend in the game: the sky background drawn by the game
// renderer into the pool's clear targets, the current menu screen over it by
// the GUI pass, the copy to the window; the menu music "Audio/MenuMucke.ogg"
// on the music channel; the game state's settings hand-over and the window's
// quit. The passes are fetched from the manager by name; one that is missing
// is said once and its step skipped.
class TorunaMainMenuFrontend : public MainMenuFrontend
{
public:
    static constexpr const char* kMusicFile = "Audio/MenuMucke.ogg";

    TorunaMainMenuFrontend(StateManager& manager, ShellControl shell);
    ~TorunaMainMenuFrontend() override;

    void setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen) override;
    void render(float seconds) override;

    void playMusic() override;
    void pauseMusic() override;
    void updateMusic() override;

    void updateGameSettings() override;
    void quit() override;

    std::shared_ptr<Font> loadFont(const std::string& file) override;

    // The textures the GUI pass and the copy read: the background's colour,
    // depth, normal and velocity targets.
    const std::shared_ptr<TextureSet>& textureSet() const { return mTextureSet; }

private:
    StateManager& mManager;
    ShellControl mShell;
    std::shared_ptr<RendererGame> mRendererGame;
    std::shared_ptr<RendererGui> mRendererGui;
    std::shared_ptr<RendererScreen> mRendererScreen;
    std::shared_ptr<TextureSet> mTextureSet;
    std::unique_ptr<FileStream> mMusic;
};

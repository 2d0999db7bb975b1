#pragma once

#include "GameFrontend/GameHud.h"
#include "GameFrontend/GameOverScreen.h"
#include "StateSystem/GameFrontend.h"

#include <functional>
#include <memory>
#include <string>

class GameRenderChain;
class TorunaStateGame;

namespace GUI {
class GuiMenuScreen;
} // namespace GUI

// The in-game state's frontend in the game: the HUD and the game-over screen,
// the local and online highscores, and the chain of passes each frame is drawn
// through. Without a chain (GUI and highscore tests) nothing is drawn.
class TorunaGameFrontend : public GameFrontend
{
public:
    static constexpr const char* kHighscoreFile = ".highscore";
    static constexpr int kHighscoreLimit = 16;

    // Builds the HUD (with the frame-rate panel when "MODES_DEBUG_ACTIVE" is
    // on) and the game-over screen, and loads the local highscore table.
    explicit TorunaGameFrontend(std::unique_ptr<GameRenderChain> chain);
    TorunaGameFrontend();
    ~TorunaGameFrontend() override;

    // The state this frontend serves: its centre-message timer and the
    // Player's score for the position request.
    void attach(TorunaStateGame* game) { mGame = game; }

    // What the game reaches beyond its own screens: the main menu's "Resume
    // Game" button and the end of the main loop for new settings. An empty
    // one does nothing.
    struct Links {
        std::function<void(bool)> setResumeGameVisible;
        std::function<void()> stopMainLoop;
    };
    void setLinks(Links links) { mLinks = std::move(links); }

    bool enablePass(Pass pass) override;
    bool disablePass(Pass pass) override;
    void updateRenderTargets() override;
    void setScene(const std::shared_ptr<SceneGame>& scene) override;
    void setAfterImageIntensity(double intensity) override;
    void clearAfterImage() override;
    void changeSkybox(int index) override;
    void render(float seconds) override;

    void showHud() override;
    void showGameOverScreen() override;
    void hudSelect() override;
    void hudUp() override;
    void hudLeft() override;
    void hudRight() override;
    void hudDown() override;
    void updateHudLayout() override;
    void updateGameOverLayout() override;
    void setResumeGameVisible(bool visible) override;

    // Stores the run in the local table (written at once) and sends it to the
    // online service, once per game over: a second call before the next game
    // over is refused with a warning.
    void submitHighscore(const std::string& name, float score, float seconds, bool cheated) override;
    // Saves the local table (LocalHighscore::save), empties it and lets the single
    // table go (the next use makes a fresh one).
    void saveLocalHighscores() override;

    // Bursts and colours of the scene's particle systems (a system index out
    // of range, or a slot without a system, is skipped).
    void emitExplosion(int system, int count, const glm::vec3& at, float speed, float w, float lifeBase,
                       float lifeRange, const glm::vec3& velocity) override;
    void emitExplosionDisk(int system, int count, const glm::vec3& at, const glm::vec3& axis, float speed, float w,
                           float lifeBase, float lifeRange, const glm::vec3& velocity) override;
    void setParticleColor(int system, int mode, const glm::vec3& color) override;

    void clearGpuProfiler() override;
    void stopMainLoop() override;

    GameHud& hud() { return mHud; }
    GameOverScreen& gameOver() { return mGameOver; }
    // The screen the GUI pass shows.
    const std::shared_ptr<GUI::GuiMenuScreen>& shownScreen() const { return mShownScreen; }
    GameRenderChain* chain() const { return mChain.get(); }

private:
    void show(const std::shared_ptr<GUI::GuiMenuScreen>& screen);
    // Where the colour containers and the ship are seen, as screen fractions
    // from the top; without a scene, at the screen's bottom.
    float colorContainersTop() const;
    float shipTop() const;
    // Below the combo display's row while a combo shows; 0 otherwise.
    float comboRowBottom() const;

    GameHud mHud;
    GameOverScreen mGameOver;
    std::unique_ptr<GameRenderChain> mChain;
    std::shared_ptr<GUI::GuiMenuScreen> mShownScreen;
    TorunaStateGame* mGame = nullptr;
    std::shared_ptr<SceneGame> mScene;
    Links mLinks;
    bool mSubmitted = false;
};

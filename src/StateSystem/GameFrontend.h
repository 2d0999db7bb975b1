#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

class SceneGame;

// What the in-game state asks of the parts of the game around it: the render
// path with its passes, the HUD and the game-over screen, the main menu, the
// highscore lists and the scene's particle systems. The
// game's own frontend wires these to the renderers, the GUI and the
// highscores; every operation does nothing here, so a headless run (tests,
// benchmarks) needs to override only what it watches.
class GameFrontend
{
public:
    // The passes the game switches on and off during play.
    enum class Pass { HueTurn, Sepia, MotionBlur };

    virtual ~GameFrontend() = default;

    // Render path: switch a pass on or off (rewiring the chain when its flag
    // changes). False when the pass is not in the path.
    virtual bool enablePass(Pass) { return true; }
    virtual bool disablePass(Pass) { return true; }
    // Every enabled pass is handed its textures again.
    virtual void updateRenderTargets() {}
    // The scene of a new run, for the passes that read it.
    virtual void setScene(const std::shared_ptr<SceneGame>&) {}
    virtual void setAfterImageIntensity(double) {}
    virtual void clearAfterImage() {}
    virtual void changeSkybox(int) {}
    // Draws the frame through the render path.
    virtual void render(float) {}

    // GUI: which screen the GUI pass shows, and the HUD's menu navigation.
    virtual void showHud() {}
    virtual void showGameOverScreen() {}
    virtual void hudSelect() {}
    virtual void hudUp() {}
    virtual void hudLeft() {}
    virtual void hudRight() {}
    virtual void hudDown() {}
    virtual void updateHudLayout() {}
    virtual void updateGameOverLayout() {}
    // The main menu's Resume Game button.
    virtual void setResumeGameVisible(bool) {}

    // Highscores: the finished run goes to the local and the online lists.
    virtual void submitHighscore(const std::string& /*name*/, float /*score*/, float /*seconds*/, bool /*cheated*/) {}
    // The local table is written and emptied (at shut-down).
    virtual void saveLocalHighscores() {}

    // Particle systems of the scene, by index: a burst of count particles.
    virtual void emitExplosion(int /*system*/, int /*count*/, const glm::vec3& /*at*/, float /*speed*/, float /*w*/,
                               float /*lifeBase*/, float /*lifeRange*/, const glm::vec3& /*velocity*/)
    {
    }
    virtual void emitExplosionDisk(int /*system*/, int /*count*/, const glm::vec3& /*at*/, const glm::vec3& /*axis*/,
                                   float /*speed*/, float /*w*/, float /*lifeBase*/, float /*lifeRange*/,
                                   const glm::vec3& /*velocity*/)
    {
    }
    // Colour mode (0 plain, 1 uniform colour) and colour of a particle system.
    virtual void setParticleColor(int /*system*/, int /*mode*/, const glm::vec3& /*color*/) {}

    // Debug: the GPU profiler's figures are cleared.
    virtual void clearGpuProfiler() {}
    // The main loop ends after this frame, so the program restarts with new settings.
    virtual void stopMainLoop() {}
};

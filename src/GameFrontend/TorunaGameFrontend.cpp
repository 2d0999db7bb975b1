/*
 * Connects the in-game state to its screens and its drawing. Calls from the state are passed on to
 * the render chain, the HUD, the game-over screen, the highscore tables or a particle system, and
 * each call is skipped when its target is missing. show() records which screen is on display and
 * hands it to the chain. The screen edges that keep text off the scene are measured through
 * HudClearance on the scene given by setScene, or else on the attached game's scene. mSubmitted
 * links the two end-of-run calls: showGameOverScreen re-arms it, and submitHighscore uses it up.
 */
#include "GameFrontend/TorunaGameFrontend.h"

#include "Combo/ComboManager.h"
#include "GUI/GuiMenuScreen.h"
#include "GPUProfiler.h"
#include "GameFrontend/GameRenderChain.h"
#include "GameFrontend/HudClearance.h"
#include "Highscore/HighscoreNumbers.h"
#include "Highscore/LocalHighscore.h"
#include "Highscore/OnlineHighscore.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Renderer/ParticleSystem.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Settings/Settings.h"
#include "StateSystem/TorunaStateGame.h"

#include <cstdint>

namespace {

// Read only when the HUD is built in the constructor, so changing the setting later does not
// rebuild the HUD.
bool debugMode() { return Settings<bool>::the()->get("MODES_DEBUG_ACTIVE"); }

// The scene's world-space particle system of that index, or null.
ParticleSystem* particleSystem(TorunaStateGame* game, int index)
{
    // A missing game or scene, or a negative index, gives null, and the callers then skip their
    // burst or colour change.
    if (!game || !game->getScene() || index < 0)
        return nullptr;
    const auto& systems = game->getScene()->mParticleSystems;
    if (static_cast<std::size_t>(index) >= systems.size())
        return nullptr;
    // dynamic_cast gives null both for an empty slot and for a slot holding another kind of
    // system, so both are treated like an index out of range.
    return dynamic_cast<ParticleSystem*>(systems[static_cast<std::size_t>(index)].get());
}

} // namespace

// Showing the HUD here gives the chain a menu screen before its first render. The local table is
// initialised with the file name and the limit of 16.
TorunaGameFrontend::TorunaGameFrontend(std::unique_ptr<GameRenderChain> chain)
    : mHud(debugMode()), mChain(std::move(chain))
{
    show(mHud.screen());
    LocalHighscore::Instance()->initialize(kHighscoreFile, kHighscoreLimit);
}

TorunaGameFrontend::TorunaGameFrontend() : TorunaGameFrontend(nullptr) {}

TorunaGameFrontend::~TorunaGameFrontend() = default;

// With no chain this returns false; otherwise it returns whatever the chain reports.
bool TorunaGameFrontend::enablePass(Pass pass) { return mChain ? mChain->setEnabled(pass, true) : false; }

bool TorunaGameFrontend::disablePass(Pass pass) { return mChain ? mChain->setEnabled(pass, false) : false; }

void TorunaGameFrontend::updateRenderTargets()
{
    if (mChain)
        mChain->updateRenderTargets();
}

void TorunaGameFrontend::setScene(const std::shared_ptr<SceneGame>& scene)
{
    // The scene is kept even without a chain, because the clearance queries below look at it
    // before the attached game's scene.
    mScene = scene;
    if (mChain)
        mChain->setScene(scene);
}

void TorunaGameFrontend::setAfterImageIntensity(double intensity)
{
    if (mChain)
        mChain->setAfterImageIntensity(intensity);
}

void TorunaGameFrontend::clearAfterImage()
{
    if (mChain)
        mChain->clearAfterImage();
}

void TorunaGameFrontend::changeSkybox(int index)
{
    if (mChain)
        mChain->changeSkybox(index);
}

void TorunaGameFrontend::render(float seconds)
{
    // The centre message is faded by the game's timer before the chain draws, so this frame
    // already shows the new colour. Without an attached game no fading happens.
    if (mGame)
        mHud.fadeCenterMessage(mGame->mCenterMessageTimer, seconds);
    if (mChain)
        mChain->render(seconds);
}

void TorunaGameFrontend::show(const std::shared_ptr<GUI::GuiMenuScreen>& screen)
{
    // Recorded even without a chain, so shownScreen() still reports the screen in tests.
    mShownScreen = screen;
    if (mChain)
        mChain->setMenuScreen(screen);
}

void TorunaGameFrontend::showHud() { show(mHud.screen()); }

void TorunaGameFrontend::showGameOverScreen()
{
    // The score stays 0 when there is no game, scene or player. Otherwise whole() and then
    // forService() turn the float score into the number sent with the position request.
    std::uint32_t score = 0;
    if (mGame && mGame->getScene() && mGame->getScene()->mPlayer)
        score = HighscoreNumbers::forService(HighscoreNumbers::whole(mGame->getScene()->mPlayer->mScore));
    OnlineHighscore::updateHighscorePosition(score);
    // Re-arms submission for the run that just ended.
    mSubmitted = false;
    // The texts are fitted between a showing combo row and the ship before the screen appears. For
    // example, with no combo the upper bound is 0 (the screen's top), and with no scene the lower
    // bound is 1.
    mGameOver.fitAbove(shipTop(), comboRowBottom());
    show(mGameOver.screen());
}

void TorunaGameFrontend::hudSelect() { mHud.screen()->select(); }
void TorunaGameFrontend::hudUp() { mHud.screen()->up(); }
void TorunaGameFrontend::hudLeft() { mHud.screen()->left(); }
void TorunaGameFrontend::hudRight() { mHud.screen()->right(); }
void TorunaGameFrontend::hudDown() { mHud.screen()->down(); }
// The HUD is laid out against the colour containers' top edge, which is 1 when there is no scene
// or camera.
void TorunaGameFrontend::updateHudLayout() { mHud.updateLayout(colorContainersTop()); }
void TorunaGameFrontend::updateGameOverLayout() { mGameOver.screen()->updateLayout(); }

float TorunaGameFrontend::colorContainersTop() const
{
    // The scene set through setScene takes precedence, and the attached game's scene is the
    // fallback.
    const auto scene = mScene ? mScene : (mGame ? mGame->getScene() : nullptr);
    if (!scene || !scene->getCamera())
        return 1.0f;
    return HudClearance::colorContainersTop(scene->getCamera()->getProjectionMatrix());
}

float TorunaGameFrontend::comboRowBottom() const
{
    // A combo still showing when the run ends stays until it runs out: the
    // texts stand below its row rather than over it.
    const auto combos = ComboManager::existing();
    const auto scene = mScene ? mScene : (mGame ? mGame->getScene() : nullptr);
    if (!combos || !combos->mVisible || !scene || !scene->getCamera())
        return 0.0f;
    // kShipMargin is added below the row's edge, so the game-over texts start a little lower than
    // the row itself.
    return HudClearance::comboRowBottom(scene->getCamera()->getProjectionMatrix()) + GameOverScreen::kShipMargin;
}

float TorunaGameFrontend::shipTop() const
{
    const auto scene = mScene ? mScene : (mGame ? mGame->getScene() : nullptr);
    if (!scene || !scene->getCamera() || !scene->mPlayer)
        return 1.0f;
    const Kit::Scene::Camera& camera = *scene->getCamera();
    // Projection times view, in that order, maps world space to clip space for the ship's model
    // matrix.
    return HudClearance::shipTop(camera.getProjectionMatrix() * camera.getViewMatrix(),
                                 scene->mPlayer->getModelMatrix());
}

void TorunaGameFrontend::setResumeGameVisible(bool visible)
{
    if (mLinks.setResumeGameVisible)
        mLinks.setResumeGameVisible(visible);
}

void TorunaGameFrontend::stopMainLoop()
{
    if (mLinks.stopMainLoop)
        mLinks.stopMainLoop();
}

void TorunaGameFrontend::clearGpuProfiler() { GPUProfiler::clearAll(); }

void TorunaGameFrontend::emitExplosion(int system, int count, const glm::vec3& at, float speed, float w,
                                       float lifeBase, float lifeRange, const glm::vec3& velocity)
{
    // Nothing is emitted when no game is attached or the index does not name a particle system.
    if (ParticleSystem* particles = particleSystem(mGame, system))
        particles->emitExplosion(count, at, speed, w, lifeBase, lifeRange, velocity);
}

void TorunaGameFrontend::emitExplosionDisk(int system, int count, const glm::vec3& at, const glm::vec3& axis,
                                           float speed, float w, float lifeBase, float lifeRange,
                                           const glm::vec3& velocity)
{
    if (ParticleSystem* particles = particleSystem(mGame, system))
        particles->emitExplosionDisk(count, at, axis, speed, w, lifeBase, lifeRange, velocity);
}

void TorunaGameFrontend::setParticleColor(int system, int mode, const glm::vec3& color)
{
    if (ParticleSystem* particles = particleSystem(mGame, system)) {
        // Mode and colour are set together, and only on a system that exists.
        particles->mColorType = mode;
        particles->mColor = color;
    }
}

void TorunaGameFrontend::submitHighscore(const std::string& name, float score, float seconds, bool cheated)
{
    // A second call in the same run only warns. The flag is cleared again only by
    // showGameOverScreen.
    if (mSubmitted) {
        Kit::Utils::warning() << "TorunaGameFrontend: this run's score was stored already, not again" << std::endl;
        return;
    }
    mSubmitted = true;
    HighscoreRecord record;
    record.name = name;
    // The local record keeps whole() values of seconds and score. The online call gets the whole
    // score passed through forService, but the seconds as given.
    record.seconds = HighscoreNumbers::whole(seconds);
    record.score = HighscoreNumbers::whole(score);
    LocalHighscore::Instance()->addHighscore(record);
    OnlineHighscore::submitHighscore(HighscoreNumbers::forService(record.score), name, seconds, cheated);
}

void TorunaGameFrontend::saveLocalHighscores()
{
    // The order matters: save before clear, and destroy last, so that the next Instance() builds a
    // fresh table. The pointer is not used after destroy.
    LocalHighscore* table = LocalHighscore::Instance();
    table->save();
    table->clear();
    LocalHighscore::destroy();
}

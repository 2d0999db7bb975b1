#include "StateSystem/TorunaStateGame.h"

#include "Combo/ComboManager.h"
#include "Keyboard.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Scene/ControlAutoPilot.h"
#include "Scene/ControlCamera.h"
#include "Scene/ControlPlayer.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/TuningValues.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"
#include "StateSystem/GameMusicStream.h"
#include "StateSystem/StateManager.h"
#include "StatsCollector.h"
#include "World/CollisionDetection.h"
#include "World/EntityLane.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool setting(const char* key) { return Settings<bool>::the()->get(key); }

} // namespace

TorunaStateGame::TorunaStateGame(StateManager* stateManager, std::shared_ptr<Keyboard> keyboard,
                                 std::shared_ptr<Mouse> mouse, std::shared_ptr<LuaSystem> luaSystem,
                                 std::unique_ptr<GameFrontend> frontend, std::unique_ptr<GameMusic> music)
    : State(stateManager, std::move(keyboard), std::move(mouse), std::move(luaSystem)),
      mFrontend(frontend ? std::move(frontend) : std::make_unique<GameFrontend>()),
      mMusic(music ? std::move(music) : std::make_unique<GameMusicStream>("Audio/GameMucke.ogg"))
{
    mPlayerName.fill('_');
    mScene = std::dynamic_pointer_cast<SceneGame>(mStateManager->getScene("SceneGame"));
    AttributeManager::get<bool>("HasPressedChar")->set(false);
    AttributeManager::get<std::string>("PressedChars")->set(std::string());
    AttributeManager::get<char>("LastPressedChar")->set('A');
    initMagicNumbers();
}

TorunaStateGame::~TorunaStateGame()
{
    mFrontend->saveLocalHighscores();
    ControlAutoPilot::dispose();
}

bool& TorunaStateGame::justDied()
{
    static bool value = true;
    return value;
}

WiiControllerSingleton* TorunaStateGame::wii() const { return mWii ? mWii : WiiControllerSingleton::Instance(); }

ControlPlayer* TorunaStateGame::activeControl() const
{
    if (!mScene)
        return nullptr;
    const std::size_t keyboardSlot = ControlAutoPilot::kKeyboardControl;
    // The autopilot presses keys: a demo run is flown with the keyboard control.
    if (mDemoMode)
        return mScene->mPlayerControls[keyboardSlot].get();
    const int picked = Settings<int>::the()->get("PLAYER_Controller");
    const std::size_t slot = picked == 1 ? 1 : (picked == 2 ? 2 : keyboardSlot);
    if (ControlPlayer* control = mScene->mPlayerControls[slot].get())
        return control;
    return mScene->mPlayerControls[keyboardSlot].get();
}

void TorunaStateGame::reset()
{
    // A Home or B press of the remote from before the run does not act in it.
    wii()->setSteering(true, setting("PLAYER_WiiMotionSensing"));
    mFrontend->setResumeGameVisible(true);
    mNameEntryActive = false;
    mScene = std::dynamic_pointer_cast<SceneGame>(mStateManager->getScene("SceneGame"));
    mRocketOverlaps.clear();
    if (!mScene) {
        Kit::Utils::error() << "The game has no scene \"SceneGame\"; the run cannot start." << std::endl;
        return;
    }
    Player& player = *mScene->mPlayer;
    player.reset();
    if (ControlPlayer* control = activeControl())
        control->setPlayerToEnd(mScene);
    mScene->reset();
    mScene->updateChunks();
    if (ControlPlayer* control = activeControl())
        control->setPlayerToEndOfNextTrack(mScene);
    mFrontend->setScene(mScene);
    mFrontend->showHud();
    player.mDeathTimer = 0.0f;
    player.mActive = true;
    mHueTurnTimer = 0.0f;
    mDemoMode = false;
    mAfterImageTimer = 0.0f;
    if (auto combos = ComboManager::existing()) {
        combos->reset();
        combos->setGame(this);
    }
    createGameId();
    mFrontend->changeSkybox(0);
    showMessage("Go for it!", 2.5f);
    StatsCollector::reset();
}

void TorunaStateGame::activate()
{
    mActive = true;
    wii()->setSteering(true, setting("PLAYER_WiiMotionSensing"));
    mFrontend->showHud();
    mMusic->setVolume(Settings<float>::the()->get("SOUND_MaxMusicVolume"));
    mMusic->play();
    mFrontend->updateRenderTargets();
}

void TorunaStateGame::deactivate()
{
    mActive = false;
    mMusic->pause();
}

void TorunaStateGame::showMessage(std::string text, float seconds)
{
    mCenterMessageTimer = seconds;
    AttributeManager::get<std::string>("CenterMessage")->set(text);
}

void TorunaStateGame::updateSettings()
{
    Kit::Utils::debug() << "update Settings in Gamestate" << std::endl;
    mFrontend->stopMainLoop();
}

void TorunaStateGame::createGameId()
{
    mGameId = 0;
    for (unsigned int i = 0; i < 8; ++i)
        mGameId |= static_cast<std::uint64_t>(static_cast<unsigned int>(std::rand()) & 0xffu) << (8 * i);
    StatsCollector::set("GameId", static_cast<int>(static_cast<std::uint32_t>(mGameId & 0xffffffffu)));
}

void TorunaStateGame::pauseGame()
{
    if (ControlPlayer* control = activeControl())
        control->mPaused = !control->mPaused;
}

unsigned int TorunaStateGame::subStepCount(float t, float speed)
{
    // A warning for the first frame of each spell of odd frames, not for every frame.
    static bool sWarnedNotFinite = false;
    static bool sWarnedTooFast = false;
    const float way = t * speed;
    if (!std::isfinite(way)) {
        if (!sWarnedNotFinite)
            Kit::Utils::warning() << "Game: the frame of " << t << " s at speed " << speed
                                  << " has no finite length of flight; the world moves in one step" << std::endl;
        sWarnedNotFinite = true;
        return 1;
    }
    sWarnedNotFinite = false;
    if (!(way > 1.0f)) {
        sWarnedTooFast = false;
        return 1;
    }
    if (way / static_cast<float>(kMaxSubSteps) > 1.0f) {
        if (!sWarnedTooFast)
            Kit::Utils::warning() << "Game: the frame of " << t << " s at speed " << speed << " would need more than "
                                  << kMaxSubSteps << " sub-steps; it takes " << kMaxSubSteps
                                  << " longer ones" << std::endl;
        sWarnedTooFast = true;
        return kMaxSubSteps;
    }
    sWarnedTooFast = false;
    // Here 1 < way <= kMaxSubSteps: the conversion is defined.
    unsigned int n = static_cast<unsigned int>(way);
    if (n < 1)
        n = 1;
    // The float quotient decides, as for every n below.
    while (n > 1 && way / static_cast<float>(n - 1) <= 1.0f)
        --n;
    while (n < kMaxSubSteps && way / static_cast<float>(n) > 1.0f)
        ++n;
    return n;
}

void TorunaStateGame::setPass(GameFrontend::Pass pass, bool enabled)
{
    const bool found = enabled ? mFrontend->enablePass(pass) : mFrontend->disablePass(pass);
    if (!found) {
        Kit::Utils::debug() << (enabled ? "I could not enable the Renderer since it was not found in the RenderPath"
                                        : "I could not disable the Renderer since it was not found in the RenderPath")
                            << std::endl;
    }
}

void TorunaStateGame::update(float t)
{
    if (!mScene)
        return;
    Player& player = *mScene->mPlayer;

    // 1. The scene clock.
    mScene->mTime += t;

    // 2. The name as entered so far.
    const bool nameEntryWasActive = mNameEntryActive;
    if (mNameEntryActive) {
        AttributeManager::get<std::string>("NameInput")->set(nameInputText());
        mFrontend->updateGameOverLayout();
    }

    // 3. Demo run: the autopilot steers; any key ends the demo.
    if (mDemoMode) {
        ControlAutoPilot::Instance()->update(t, mScene);
        if (mKeyboard->isSomeKeyPressed())
            toggleDemoMode();
    }

    // 4 to 6. Typed characters, Enter and the arrow keys.
    handleNameEntryInput();

    // 7. Game over.
    if (player.mLives == 0) {
        if (mDemoMode) {
            toggleDemoMode();
            return;
        }
        if (justDied())
            applyGameOver();
        mMusicLevel = static_cast<float>(std::max(0.0, static_cast<double>(mMusicLevel) - 0.1 * t));
        mMusic->setPitch(mMusicLevel);
        mMusic->setVolume(mMusicLevel);
        // Enter restarts only once the name entry ran when the frame began:
        // the press that meets the game-over screen must not throw the
        // finished run away before its name could be entered. The rest of
        // this frame already draws the new run, so the game over's sepia and
        // trail go with it now rather than a frame later.
        if (nameEntryWasActive && mKeyboard->isKeyJustPressed(KEY_ENTER)) {
            reset();
            revive();
        }
    } else if (!justDied()) {
        // 8. The first frame of a run after a game over.
        revive();
    }

    // 9. Escape to the menu.
    if (WiiControllerSingleton::mEscape.exchange(false) || mKeyboard->isKeyJustPressed(KEY_ESCAPE))
        mStateManager->switchToState("StateMainMenu", false);

    // 10. Cheat keys.
    if (setting("MODES_CHEATS_ACTIVE")) {
        if (mKeyboard->isKeyJustPressed(KEY_P))
            pauseGame();
        if (mKeyboard->isKeyJustPressed(KEY_F12))
            mScene->mShowCoordinates = !mScene->mShowCoordinates;
        if (mKeyboard->isKeyJustPressed(KEY_F2)) {
            auto noclip = Settings<bool>::the()->getSetting("CHEATS_NOCLIP");
            noclip->attribute->set(!noclip->attribute->value);
            if (mScene->mCamera)
                mScene->mCamera->setRoll(0.0f);
        }
        if (mKeyboard->isKeyJustPressed(KEY_UP))
            mFrontend->clearGpuProfiler();
        if (setting("CHEATS_NOCLIP") && mScene->mCameraControl)
            mScene->mCameraControl->update(t, mKeyboard, mMouse);
    }

    // 11. Movement with the collision tests.
    moveWorld(t);

    // 12. Every frame. A new chunk's work is spread over the next frames.
    mScene->streamChunks();
    mScene->mPlayer->update(t);
    mFrontend->updateHudLayout();
    mMusic->update();

    // 13, 14. Effect timers.
    updateEffectTimers(t);

    // 15 to 17.
    if (auto combos = ComboManager::existing())
        combos->update(t);
    updateLightnings(t);
    mFrontend->render(t);
}

void TorunaStateGame::applyGameOver()
{
    justDied() = false;
    setPass(GameFrontend::Pass::Sepia, true);
    setPass(GameFrontend::Pass::MotionBlur, false);
    mAfterImageTimer = kGameOverAfterImageSeconds;
    mScene->mPlayer->mActive = false;
    showGameOverScreen();
}

void TorunaStateGame::revive()
{
    justDied() = true;
    setPass(GameFrontend::Pass::Sepia, false);
    setPass(GameFrontend::Pass::MotionBlur, false);
    mFrontend->setAfterImageIntensity(0.0);
    mAfterImageTimer = 0.0f;
    mMusicLevel = 1.0f;
    mMusic->setPitch(1.0f);
    // Back to the volume the player chose, as activate() sets it.
    mMusic->setVolume(Settings<float>::the()->get("SOUND_MaxMusicVolume"));
}

void TorunaStateGame::moveWorld(float t)
{
    ControlPlayer* control = activeControl();
    Player& player = *mScene->mPlayer;
    if (!control || control->mPaused || player.mLives == 0)
        return;
    const unsigned int n = subStepCount(t, player.mSpeed);
    const float s = t / static_cast<float>(n);
    for (unsigned int i = 0; i < n; ++i)
        subStep(s);
}

void TorunaStateGame::subStep(float s)
{
    // Forget the overlaps of rockets that are gone (ended, or dropped with
    // their chunk), before a new rocket could take the place of an old one.
    for (auto it = mRocketOverlaps.begin(); it != mRocketOverlaps.end();) {
        if (std::find(mScene->mMovingEntities.begin(), mScene->mMovingEntities.end(), it->first) ==
            mScene->mMovingEntities.end())
            it = mRocketOverlaps.erase(it);
        else
            ++it;
    }
    if (ControlPlayer* control = activeControl())
        control->update(s, mKeyboard, mMouse, mScene);
    {
        const std::vector<EntityLane*> moving = mScene->mMovingEntities;
        for (EntityLane* entity : moving)
            entity->update(s);
    }
    Player& player = *mScene->mPlayer;
    if (player.mLives == 0)
        return;

    std::vector<Entity*> colliders = mScene->mColliders;
    const std::size_t k = colliders.size();
    std::vector<Entity*> hits;
    CollisionDetection::check(&player, colliders, hits);
    handlePlayerCollisions(hits, colliders);
    if (colliders.size() < k)
        mScene->mColliders = colliders;

    colliders = mScene->mColliders;
    const std::vector<EntityLane*> lanes = mScene->mMovingEntities;
    for (EntityLane* rocket : lanes) {
        // A rocket destroyed by an earlier one's hits in this sub-step is gone.
        if (std::find(mScene->mMovingEntities.begin(), mScene->mMovingEntities.end(), rocket) ==
            mScene->mMovingEntities.end())
            continue;
        hits.clear();
        CollisionDetection::check(rocket, colliders, hits);
        handleEntityLaneCollisions(rocket, hits, colliders);
    }
    if (colliders.size() < k)
        mScene->mColliders = colliders;
}

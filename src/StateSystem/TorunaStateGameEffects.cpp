// The timed effects, the lightning, demo and balancing runs, and the name
// entry of the in-game state.
#include "StateSystem/TorunaStateGame.h"

#include "Keyboard.h"
#include "Kit/Scene/Camera.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Scene/TrackTypes.h"
#include "Scene/TuningValues.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"
#include "StateSystem/StateManager.h"
#include "StatsCollector.h"
#include "World/Lane.h"
#include "World/Lightning.h"
#include "World/Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A uniform number in [0, 1] from the platform's rand().
double uniform() { return static_cast<double>(std::rand()) / 2147483647.0; }

// The two track ends of one bolt; addTrackLightnings fills both with the same helix track.
struct LightningCandidate {
    Track* trackA;
    Track* trackB;
    glm::vec4 endA;
    glm::vec4 endB;
};

} // namespace

float randomRange(float a, float b)
{
    // rand() % 5000 gives 0 to 4999, so the share stays below 1 and b itself is never returned; a
    // draw of 2500 in [2, 4) gives 3.
    const float share = static_cast<float>(std::rand() % 5000) / 5000.0f;
    return a + share * (b - a);
}

float& TorunaStateGame::trackLightningCooldown()
{
    // These are function-local statics, so the cooldowns carry over between runs and between state
    // objects, starting at 0.5 s and 0.1 s.
    static float cooldown = 0.5f;
    return cooldown;
}

float& TorunaStateGame::wormholeLightningCooldown()
{
    static float cooldown = 0.1f;
    return cooldown;
}

void TorunaStateGame::enableHueTurn()
{
    setPass(GameFrontend::Pass::HueTurn, true);
    mHueTurnTimer = kHueTurnSeconds;
}

void TorunaStateGame::enableAfterImage() { mAfterImageTimer = kAfterImageSeconds; }

void TorunaStateGame::changeSkybox(int index) { mFrontend->changeSkybox(index); }

void TorunaStateGame::updateEffectTimers(float t)
{
    // The timer is lowered while it is positive. The pass is switched off on the first frame that
    // finds it at or below zero, one frame after it ran out.
    if (mHueTurnTimer > 0.0f) {
        mHueTurnTimer -= t;
    } else {
        setPass(GameFrontend::Pass::HueTurn, false);
        mHueTurnTimer = 0.0f;
    }

    if (mAfterImageTimer > 0.0f) {
        mAfterImageTimer -= t;
        // The intensity follows the square root of the seconds left, capped at 1: 0.25 s left
        // gives 0.5 × 0.88 = 0.44, and a second or more gives the full 0.88.
        const double remaining = std::max(0.0, static_cast<double>(mAfterImageTimer));
        mFrontend->setAfterImageIntensity(std::min(std::sqrt(remaining), 1.0) * kAfterImageIntensity);
    } else {
        mFrontend->setAfterImageIntensity(0.0);
        mAfterImageTimer = 0.0f;
    }
}

void TorunaStateGame::updateLightnings(float t)
{
    std::vector<Lightning*>& bolts = mScene->mLightnings;
    // Walking backwards lets erase remove a dead bolt without skipping the next one, and the
    // unique_ptr deletes the bolt the vector held.
    for (std::size_t i = bolts.size(); i-- > 0;) {
        bolts[i]->update(t);
        if (bolts[i]->isDead()) {
            std::unique_ptr<Lightning> dead(bolts[i]);
            bolts.erase(bolts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    float& cooldown = trackLightningCooldown();
    cooldown -= t;
    if (cooldown < 0.0f) {
        // A new batch of track bolts comes every 0.5 to 3 seconds.
        cooldown = static_cast<float>(0.5 + 2.5 * uniform());
        addTrackLightnings();
    }

    float& wcooldown = wormholeLightningCooldown();
    wcooldown -= t;
    if (wcooldown < 0.0f) {
        // The wormhole cooldown restarts every 0.1 to 0.2 s whether or not a bolt is made; a bolt
        // is only made while the wormhole blend is above 0.9.
        wcooldown = static_cast<float>(0.1 + 0.1 * uniform());
        if (mScene->mPlayer->mWormholeBlend > 0.9f)
            addWormholeLightning();
    }
}

void TorunaStateGame::addTrackLightnings()
{
    std::vector<LightningCandidate> candidates;
    Lane* lane = mScene->mPlayer->mLane;
    Track* track = lane ? lane->getTrack() : nullptr;
    float distance = 0.0f;
    // Tracks are walked along the successor of each track's first lane. The walk stops when their
    // summed length reaches kLightningLookAhead or the chain ends, and a ship without a lane gives
    // no walk.
    while (track && distance < kLightningLookAhead) {
        if (track->getType() == TrackTypes::Helix) {
            const float n = static_cast<float>(track->getLanes().size());
            // The sign of the helix size picks the side, and the lane count scales it.
            const float side = track->getHelixSize() > 0.0f ? 1.0f : -1.0f;
            // The arc is a quarter of 3.14 times the helix size's magnitude, and d is its share of
            // the track length: helix size 4 on a track of length 10 gives arc 3.14 and d 0.314.
            const float arc = static_cast<float>(std::abs(track->getHelixSize()) * 3.14 * 0.5 * 0.5);
            const float d = arc / track->getLength();
            candidates.push_back({track, track, glm::vec4(n * side, 0.0f, 0.0f, 0.0f),
                                  glm::vec4(n * side, 0.0f, 0.0f, d)});
        }
        distance += track->getLength();
        // A lane without successor ends the walk.
        Lane* next = track->getLanes().empty() ? nullptr : track->getLanes().front()->getSuccessor();
        track = next ? next->getTrack() : nullptr;
    }
    if (candidates.empty())
        return;
    // One helix is picked at random and gets two bolts with the same ends.
    const LightningCandidate& picked =
        candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
    for (int i = 0; i < 2; ++i)
        mScene->mLightnings.push_back(
            std::make_unique<Lightning>(picked.trackA, picked.endA, picked.trackB, picked.endB).release());
}

void TorunaStateGame::addWormholeLightning()
{
    // All random draws come before the camera test, so rand() is consumed even when no bolt is
    // made.
    const double a = 6.28 * uniform();
    // a is the start angle and b a span of 20 to 50 degrees in radians. c is the radius 1 - v²,
    // and z lies in [0.995, 0.999] because u1·u2 is in [0, 1].
    const double b = (20.0 + 30.0 * uniform()) / 180.0 * 3.14;
    const float v = static_cast<float>(uniform());
    const double c = 1.0f - v * v;
    const double u1 = uniform();
    const double u2 = uniform();
    const double z = 0.995 + 0.004 * (1.0 - u1 * u2);
    std::shared_ptr<Kit::Scene::Camera> camera = mScene->getCamera();
    if (!camera)
        return;
    // Both bolt ends are points on a circle around (0, 0.3998) in normalized device coordinates
    // near the far plane. They are taken to world space through the inverse view-projection and
    // divided by w.
    const glm::mat4 inverse = glm::inverse(camera->getProjectionMatrix() * camera->getViewMatrix());
    const auto world = [&](double x) {
        const glm::vec4 p = inverse * glm::vec4(static_cast<float>(c * std::sin(x)),
                                                static_cast<float>(0.3998 + c * std::cos(x)),
                                                static_cast<float>(z), 1.0f);
        return glm::vec3(p) / p.w;
    };
    mScene->mLightnings.push_back(std::make_unique<Lightning>(world(a), world(a + b), 2.0f).release());
}

void TorunaStateGame::toggleDemoMode()
{
    // The first call only marks the run as a demo. The second ends it, hides Resume Game and
    // returns to the main menu.
    if (!mDemoMode) {
        mDemoMode = true;
        return;
    }
    mDemoMode = false;
    mFrontend->setResumeGameVisible(false);
    mStateManager->switchToState("StateMainMenu", false);
}

void TorunaStateGame::enableBalancingMode() { randomizeMagicNumbers(); }

void TorunaStateGame::randomizeMagicNumbers()
{
    // Balancing runs draw the three tuning values from fixed ranges; initMagicNumbers puts the
    // settings' values back.
    playerAcceleration = randomRange(2.95f, 3.25f);
    laneFadeoutConst = randomRange(0.05f, 0.06f);
    laneFadeoutPerSpeed = randomRange(0.0005f, 0.001f);
}

void TorunaStateGame::initMagicNumbers() { loadTuningValuesFromSettings(); }

void TorunaStateGame::showGameOverScreen()
{
    mFrontend->showGameOverScreen();
    // The remote steers menus again, and a finished run cannot be resumed.
    wii()->setSteering(true, false);
    mFrontend->setResumeGameVisible(false);
    mNameEntryActive = true;
    // A letter typed while the ship was still flying is no part of the name.
    AttributeManager::get<bool>("HasPressedChar")->set(false);
    AttributeManager::get<std::string>("PressedChars")->set(std::string());
    // The flags are cleared before the name text is published, and the layout is updated last so
    // it shows that text.
    AttributeManager::get<std::string>("NameInput")->set(nameInputText());
    mFrontend->updateGameOverLayout();
}

void TorunaStateGame::playerNameSelect(bool left)
{
    // The cursor stays within 0 to 6, the seven slots: Right at 6 and Left at 0 do nothing.
    if (left && mNameCursor > 0)
        --mNameCursor;
    else if (!left && mNameCursor <= 5)
        ++mNameCursor;
}

char TorunaStateGame::steppedNameCharacter(char c, bool up)
{
    // Through signed char, a byte above 127 is negative and steps to Z, like any value up to '/'.
    const int next = static_cast<signed char>(c) + (up ? 1 : -1);
    if (next <= '/')
        return 'Z';
    if (next <= '9')
        return static_cast<char>(next);
    if (next < 'A')
        return up ? 'A' : '9';
    if (next <= 'Z')
        return static_cast<char>(next);
    if (next < '_')
        return up ? '_' : '9';
    if (next == '_')
        return '_';
    return '0';
}

void TorunaStateGame::playerNameKeyEvent(bool up)
{
    char& c = mPlayerName[static_cast<std::size_t>(mNameCursor)];
    c = steppedNameCharacter(c, up);
    mFrontend->updateGameOverLayout();
}

std::string TorunaStateGame::enteredName() const
{
    std::string name;
    for (char c : mPlayerName)
        if (c != '_')
            name += c;
    return name;
}

std::string TorunaStateGame::nameInputText() const
{
    std::string text;
    for (std::size_t i = 0; i < kNameLength; ++i) {
        // With the cursor at 1 and the name A______, the text is A[_]_____.
        if (static_cast<int>(i) == mNameCursor)
            text += '[';
        text += mPlayerName[i];
        if (static_cast<int>(i) == mNameCursor)
            text += ']';
    }
    return text;
}

void TorunaStateGame::handleNameEntryInput()
{
    if (mNameEntryActive) {
        auto hasChar = AttributeManager::get<bool>("HasPressedChar");
        if (hasChar->value) {
            // Every letter typed since the last frame, in order; the last one
            // alone when nobody kept the others.
            auto pending = AttributeManager::get<std::string>("PressedChars");
            std::string letters = pending->value;
            if (letters.empty())
                letters = std::string(1, AttributeManager::get<char>("LastPressedChar")->value);
            for (char c : letters) {
                // Each letter fills the cursor slot and moves the cursor right up to the last
                // slot, where further letters overwrite; ABCDEFGHI typed from slot 0 gives
                // ABCDEFI.
                mPlayerName[static_cast<std::size_t>(mNameCursor)] = c;
                if (mNameCursor <= 5)
                    ++mNameCursor;
            }
            // Both attributes are cleared so the next frame does not apply the same letters again.
            pending->set(std::string());
            hasChar->set(false);
        }
    }

    if (mKeyboard->isKeyJustPressed(KEY_ENTER)) {
        if (mNameEntryActive) {
            const Player& player = *mScene->mPlayer;
            StatsCollector::set("Finished", 1);
            // Enter during name entry submits the name, score, flight time and cheat flag. It then
            // resets every slot to an underscore and puts the cursor on the first slot; name entry
            // itself stays active.
            mFrontend->submitHighscore(enteredName(), player.mScore, player.mFlightTime, player.mCheated);
            mPlayerName.fill('_');
            mNameCursor = 0;
        } else {
            mFrontend->hudSelect();
        }
    }

    // During name entry the arrows edit the name; otherwise they drive the HUD, as Enter does.
    if (mKeyboard->isKeyJustPressed(KEY_UP)) {
        if (mNameEntryActive)
            playerNameKeyEvent(true);
        else
            mFrontend->hudUp();
    }
    if (mKeyboard->isKeyJustPressed(KEY_LEFT)) {
        if (mNameEntryActive)
            playerNameSelect(true);
        else
            mFrontend->hudLeft();
    }
    if (mKeyboard->isKeyJustPressed(KEY_RIGHT)) {
        if (mNameEntryActive)
            playerNameSelect(false);
        else
            mFrontend->hudRight();
    }
    if (mKeyboard->isKeyJustPressed(KEY_DOWN)) {
        if (mNameEntryActive)
            playerNameKeyEvent(false);
        else
            mFrontend->hudDown();
    }
}

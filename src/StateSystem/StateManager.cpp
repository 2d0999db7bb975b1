/*
 * Implements the state machine's bookkeeping: name-keyed maps of states, scenes and renderers,
 * state switching, and the per-frame update. The constructor runs the optional hooks that create
 * the script system and hand the keyboard on, and texture sets for states also come through a
 * hook. Any hook left empty yields an empty pointer or nothing. update drains the main-thread
 * queue, advances the animations, runs the current state and only then ages the input, so the
 * state sees this frame's presses.
 */
#include "StateSystem/StateManager.h"

#include "Keyboard.h"
#include "Kit/Animations/AnimationManager.h"
#include "Kit/OpenGL/Texture.h"
#include "Mouse.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "StateSystem/State.h"

#include <algorithm>
#include <utility>

StateManager::StateManager(const std::shared_ptr<Keyboard>& keyboard,
                           const std::shared_ptr<Mouse>& mouse, StateManagerHooks hooks)
    : mKeyboard(keyboard), mMouse(mouse), mHooks(std::move(hooks))
{
    // The script system exists before the derived constructor creates states, which receive
    // mLuaSystem.
    if (mHooks.createLuaSystem)
        mLuaSystem = mHooks.createLuaSystem();
    if (mHooks.shareKeyboard)
        mHooks.shareKeyboard(mKeyboard);
}

StateManager::~StateManager()
{
    // States go first so that, while they are destroyed, the services they share are still held
    // here too.
    mCurrentState.reset();
    mStates.clear();
    mDeferredTextures.clear();
    mScenes.clear();
    mRenderers.clear();
    mLuaSystem.reset();
    mMouse.reset();
    mKeyboard.reset();
}

std::shared_ptr<TextureSet> StateManager::createTextureSet() const
{
    return mHooks.createTextureSet ? mHooks.createTextureSet() : nullptr;
}

void StateManager::switchToState(const std::string& name, bool reset)
{
    auto found = mStates.find(name);
    if (found == mStates.end())
        return;
    // Keep the new state alive through the calls, whatever they register.
    std::shared_ptr<State> next = found->second;
    // Switching to the state that is already current deactivates it, optionally resets it and
    // activates it again.
    if (mCurrentState)
        mCurrentState->deactivate();
    if (reset)
        next->reset();
    mCurrentState = next;
    mCurrentState->activate();
}

unsigned StateManager::animationMilliseconds(float seconds)
{
    const float milliseconds = seconds * 1000.0f;
    // 0.0166 s gives 16.6 ms, which is truncated to 16. 0.0004 s gives 0 and is raised to 1. A
    // negative or NaN input fails the comparison, becomes 0, and then 1.
    const unsigned whole = milliseconds > 0.0f ? static_cast<unsigned>(milliseconds) : 0u;
    return std::max(1u, whole);
}

void StateManager::advanceAnimations(float seconds)
{
    Kit::Animations::AnimationManager::update(animationMilliseconds(seconds));
}

void StateManager::update(float seconds)
{
    // What other threads (highscore requests, the Wii remote) handed over
    // since the last frame arrives before anything reads it.
    MainThreadQueue::runPending();
    advanceAnimations(seconds);
    if (mCurrentState)
        mCurrentState->update(seconds);
    // Aging happens after the state's update, so a key counts as just pressed for exactly one
    // state update, and the next frame's relative movement holds only new motion.
    if (mMouse) {
        mMouse->updateToPressedUnchanged();
        mMouse->setRelativeMovement(0, 0);
    }
    if (mKeyboard)
        mKeyboard->updateToPressedUnchanged();
}

std::shared_ptr<State> StateManager::getState(const std::string& name) const
{
    auto found = mStates.find(name);
    return found == mStates.end() ? nullptr : found->second;
}

std::string StateManager::getCurrentStateName() const
{
    // The search compares pointers; for an object registered under several names, the first in
    // name order is returned.
    if (mCurrentState)
        for (const auto& [name, state] : mStates)
            if (state == mCurrentState)
                return name;
    return {};
}

std::shared_ptr<Scene> StateManager::getScene(const std::string& name) const
{
    auto found = mScenes.find(name);
    return found == mScenes.end() ? nullptr : found->second;
}

std::shared_ptr<Renderer> StateManager::getRenderer(const std::string& name) const
{
    auto found = mRenderers.find(name);
    return found == mRenderers.end() ? nullptr : found->second;
}

void StateManager::insertState(const std::string& name, const std::shared_ptr<State>& state)
{
    // Replacing the current state's entry does not change mCurrentState, which keeps pointing to
    // the old object.
    mStates[name] = state;
}

void StateManager::insertScene(const std::string& name, const std::shared_ptr<Scene>& scene)
{
    mScenes[name] = scene;
}

void StateManager::insertRenderer(const std::string& name,
                                  const std::shared_ptr<Renderer>& renderer)
{
    mRenderers[name] = renderer;
}

void StateManager::removeScene(const std::string& name)
{
    mScenes.erase(name);
}

void StateManager::removeState(const std::string& name)
{
    if (mStates.size() < 2)
        return;
    auto found = mStates.find(name);
    if (found != mStates.end() && found->second == mCurrentState) {
        // The replacement is the first entry in name order holding a different object, switched
        // without a reset. An unknown name leaves the current state alone, and the erase does
        // nothing.
        for (const auto& [otherName, state] : mStates) {
            if (state != mCurrentState) {
                switchToState(otherName, false);
                break;
            }
        }
    }
    mStates.erase(name);
}

void StateManager::resizeDeferredTextures()
{
    // The size is read from the settings on each call rather than cached.
    const unsigned width = Settings<unsigned int>::the()->get("GFX_ScreenWidth");
    const unsigned height = Settings<unsigned int>::the()->get("GFX_ScreenHeight");
    // A minimised window reports a zero size: the textures keep theirs.
    if (width == 0 || height == 0)
        return;
    // Each texture reports its own failure and the others still follow.
    for (const auto& texture : mDeferredTextures)
        texture->resize(static_cast<GLsizei>(width), static_cast<GLsizei>(height));
}

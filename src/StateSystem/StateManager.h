#pragma once

#include "StateSystem/StateManagerHooks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Keyboard;
class LuaSystem;
class Mouse;
class Renderer;
class Scene;
class State;
class TextureSet;

namespace Kit::OpenGL {
class Texture;
}

// The named-state machine at the top of the game: registries of states, scenes
// and renderers by name, the shared keyboard, mouse and script system, the
// screen-sized textures and the current state. Advanced once per frame by the
// window. Abstract: the game's manager registers the settings and creates the
// textures, renderers, scenes and states in its constructor, in that order,
// and leaves a current, activated state.
class StateManager
{
public:
    StateManager(const std::shared_ptr<Keyboard>& keyboard, const std::shared_ptr<Mouse>& mouse,
                 StateManagerHooks hooks = {});

    virtual void createSettings() = 0;
    virtual void createRenderers() = 0;
    virtual void createScenes() = 0;
    virtual void createStates() = 0;
    virtual void createDeferredTextures() = 0;

    // Every state goes first, then the textures, scenes, renderers, the
    // script system, the mouse and the keyboard.
    virtual ~StateManager();

    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    virtual void restartGame(bool switchToGame, bool balancing, bool demo) = 0;

    // Makes the state of that name current: deactivate() on the current state,
    // reset() on the new one when asked, then activate(). An unknown name
    // changes nothing.
    virtual void switchToState(const std::string& name, bool reset);

    // One frame: runs the work other threads posted to the MainThreadQueue,
    // advances the animations by max(1, whole milliseconds), updates
    // the current state, then ages the keys and buttons and zeroes the relative
    // mouse movement.
    virtual void update(float seconds);

    // Re-allocates every screen-sized texture at GFX_ScreenWidth x GFX_ScreenHeight;
    // a zero width or height (a minimised window) is ignored.
    virtual void resizeDeferredTextures();

    // The object registered under the name, or an empty pointer.
    std::shared_ptr<State> getState(const std::string& name) const;
    std::shared_ptr<Scene> getScene(const std::string& name) const;
    std::shared_ptr<Renderer> getRenderer(const std::string& name) const;

    // Registers under the name, replacing an earlier object of that name.
    void insertState(const std::string& name, const std::shared_ptr<State>& state);
    void insertScene(const std::string& name, const std::shared_ptr<Scene>& scene);
    void insertRenderer(const std::string& name, const std::shared_ptr<Renderer>& renderer);

    void removeScene(const std::string& name);
    // Does nothing while fewer than two states are registered; removing the
    // current state first makes the first other state (in name order) current.
    void removeState(const std::string& name);

    std::shared_ptr<State> getCurrentState() const { return mCurrentState; }
    // The name the current state is registered under; empty when there is no
    // current state or it is registered under no name.
    std::string getCurrentStateName() const;

    // The milliseconds by which a frame of that many seconds advances the
    // animations: the whole milliseconds, at least 1.
    static unsigned animationMilliseconds(float seconds);

    // A fresh texture set for a new state (through the game's hook).
    std::shared_ptr<TextureSet> createTextureSet() const;

protected:
    std::shared_ptr<Keyboard> mKeyboard;
    std::shared_ptr<Mouse> mMouse;
    std::shared_ptr<LuaSystem> mLuaSystem;
    std::shared_ptr<State> mCurrentState;
    std::map<std::string, std::shared_ptr<State>> mStates;
    std::map<std::string, std::shared_ptr<Renderer>> mRenderers;
    std::map<std::string, std::shared_ptr<Scene>> mScenes;
    std::vector<std::shared_ptr<Kit::OpenGL::Texture>> mDeferredTextures;

private:
    void advanceAnimations(float seconds);

    StateManagerHooks mHooks;
};

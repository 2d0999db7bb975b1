#pragma once

#include <memory>

class Keyboard;
class Mouse;
class LuaSystem;
class StateManager;
class TextureSet;

// One screen of the program (the main menu, the game). Only the current state
// is updated, once per frame, and it renders from within its update. During
// that update every key or button that went down since the previous frame is
// just pressed, the relative mouse movement is the one recorded since then, and
// the animations have been advanced already. deactivate() of the old state
// always runs before reset() and activate() of the new one.
class State
{
public:
    // Keeps the manager (not owned) and the shared input and script services,
    // and makes the state's own texture set through the manager.
    State(StateManager* stateManager, std::shared_ptr<Keyboard> keyboard,
          std::shared_ptr<Mouse> mouse, std::shared_ptr<LuaSystem> luaSystem);
    virtual ~State();

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void reset() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void update(float seconds) = 0;

protected:
    bool mActive = false;
    StateManager* mStateManager;
    std::shared_ptr<Keyboard> mKeyboard;
    std::shared_ptr<Mouse> mMouse;
    std::shared_ptr<LuaSystem> mLuaSystem;
    std::shared_ptr<TextureSet> mTextureSet;
};

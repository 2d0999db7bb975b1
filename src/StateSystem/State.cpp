/*
 * Stores the manager pointer and shared services, takes a texture set through the manager if one
 * is given, and releases them in a fixed order.
 */
#include "StateSystem/State.h"

#include "StateSystem/StateManager.h"

#include <utility>

State::State(StateManager* stateManager, std::shared_ptr<Keyboard> keyboard,
             std::shared_ptr<Mouse> mouse, std::shared_ptr<LuaSystem> luaSystem)
    : mStateManager(stateManager), mKeyboard(std::move(keyboard)), mMouse(std::move(mouse)),
      mLuaSystem(std::move(luaSystem))
{
    if (mStateManager)
        mTextureSet = mStateManager->createTextureSet();
}

State::~State()
{
    mTextureSet.reset();
    mLuaSystem.reset();
    mMouse.reset();
    mKeyboard.reset();
}

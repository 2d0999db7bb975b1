#pragma once

#include "LoadingScreen.h"
#include "StateSystem/State.h"

// TEMPORARY: the only state of the stand-in state manager (see there).
class PlaceholderState : public State
{
public:
    PlaceholderState(StateManager* manager, std::shared_ptr<Keyboard> keyboard,
                     std::shared_ptr<Mouse> mouse);

    void reset() override {}
    void activate() override {}
    void deactivate() override {}
    void update(float seconds) override;

private:
    LoadingScreen mPicture;
};

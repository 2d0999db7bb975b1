#pragma once

#include "LoadingScreen.h"
#include "StateSystem/State.h"

// TEMPORARY: the only state of the stand-in state manager (see there). It shows
// the window's loading screen (it may be null: then nothing is drawn).
class PlaceholderState : public State
{
public:
    PlaceholderState(StateManager* manager, std::shared_ptr<Keyboard> keyboard,
                     std::shared_ptr<Mouse> mouse, std::shared_ptr<const LoadingScreen> picture);

    void reset() override {}
    void activate() override {}
    void deactivate() override {}
    void update(float seconds) override;

private:
    std::shared_ptr<const LoadingScreen> mPicture;
};

#pragma once

#include <string>

// What the scripts ask of the in-game state (the script class
// TorunaStateGame, handed to them as the global `state`): the timed visual
// effects, the centre message and the sky. The in-game state implements it.
class ScriptGameState
{
public:
    virtual ~ScriptGameState() = default;
    // Turns the hue-turn effect on for its duration.
    virtual void enableHueTurn() = 0;
    // Starts the after-image effect for its duration.
    virtual void enableAfterImage() = 0;
    // Shows the text as the centre message for that many seconds.
    virtual void showMessage(std::string text, float seconds) = 0;
    // Switches the sky to that cube map; a negative index takes the next one.
    virtual void changeSkybox(int index) = 0;
};

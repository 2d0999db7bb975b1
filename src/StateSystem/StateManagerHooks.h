#pragma once

#include <functional>
#include <memory>

class Keyboard;
class LuaSystem;
class TextureSet;

// What the state machine needs from the game's higher layers, which it does not
// link: the script system, the hand-over of the keyboard to the Wii remote
// controller and the texture set each state owns. The game's state manager
// fills these in; a hook left empty does nothing (and yields an empty pointer).
struct StateManagerHooks {
    // Creates the script system (it registers the script class table).
    std::function<std::shared_ptr<LuaSystem>()> createLuaSystem;
    // Gives the keyboard to the Wii remote controller, whose polling thread
    // then presses and releases its keys.
    std::function<void(const std::shared_ptr<Keyboard>&)> shareKeyboard;
    // Creates a fresh texture set for a new state.
    std::function<std::shared_ptr<TextureSet>()> createTextureSet;
};

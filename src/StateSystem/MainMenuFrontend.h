#pragma once

#include <memory>
#include <string>

class Font;

namespace GUI {
class GuiMenuScreen;
}

// What the main menu asks of the parts of the game around it that it does not
// link: the background and GUI passes with the copy to the window, the menu
// music, the in-game state's settings hand-over and the window's quit. The
// game's own frontend wires these to the renderers, the audio system, the game
// state and the window; every operation does nothing here, so a run without a
// window (tests, benchmarks) overrides only what it watches.
class MainMenuFrontend
{
public:
    virtual ~MainMenuFrontend() = default;

    // The GUI pass shows this screen from now on.
    virtual void setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>&) {}
    // One menu frame: the background, the current screen over it, the copy to
    // the window.
    virtual void render(float) {}

    // The menu music: start (or go on), pause, refill the stream once a frame.
    virtual void playMusic() {}
    virtual void pauseMusic() {}
    virtual void updateMusic() {}

    // The in-game state takes over changed settings: it ends the main loop after
    // this frame without quitting, so the program starts itself again.
    virtual void updateGameSettings() {}
    // The program ends after this frame, without a restart.
    virtual void quit() {}

    // The texture font of that file under "Font/", or null to keep the labels'
    // default font.
    virtual std::shared_ptr<Font> loadFont(const std::string&) { return nullptr; }
};

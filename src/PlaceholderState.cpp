/*
 * Draws the loading picture over a black screen every frame and watches two keys: Escape closes
 * the window, and F5 ends the settings stores and then stops the main loop.
 */
#include "PlaceholderState.h"

#include "Keyboard.h"
#include "MainGLFWWindow.h"
#include "Settings/Settings.h"
#include "Settings/SettingsStores.h"

#include <GL/glew.h>

PlaceholderState::PlaceholderState(StateManager* manager, std::shared_ptr<Keyboard> keyboard,
                                   std::shared_ptr<Mouse> mouse,
                                   std::shared_ptr<const LoadingScreen> picture)
    : State(manager, std::move(keyboard), std::move(mouse), nullptr), mPicture(std::move(picture))
{
}

void PlaceholderState::update(float)
{
    const auto width = static_cast<int>(Settings<unsigned int>::the()->get("GFX_ScreenWidth"));
    const auto height = static_cast<int>(Settings<unsigned int>::the()->get("GFX_ScreenHeight"));
    // Binds the window's framebuffer and a viewport of the full GFX_ScreenWidth x GFX_ScreenHeight
    // before clearing, so the picture covers the whole window whatever target was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (mPicture)
        mPicture->draw(width, height);

    if (mKeyboard->isKeyJustPressed(KEY_ESCAPE)) {
        MainGLFWWindow::instance()->closefunction();
    } else if (mKeyboard->isKeyJustPressed(KEY_F5)) {
        endAllSettingsStores();
        MainGLFWWindow::instance()->running = false;
    }
}

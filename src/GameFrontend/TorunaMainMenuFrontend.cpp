/*
 * Drives the main menu's frame and its side effects. Three passes, looked up by name at
 * construction, draw the background, the menu screen and the window copy in that order, all
 * sharing one texture set built from the pool's named targets. Music, the settings hand-over and
 * quitting go to a file stream, the game state or the shell's callbacks, and the callbacks are
 * skipped when absent.
 */
#include "GameFrontend/TorunaMainMenuFrontend.h"

#include "Audio/FileStream.h"
#include "Font/TextureFontControlFile.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/TextureSet.h"
#include "StateSystem/StateManager.h"
#include "StateSystem/TorunaStateGame.h"

namespace {

template <typename Pass>
std::shared_ptr<Pass> fetch(StateManager& manager, const char* name)
{
    // dynamic_pointer_cast gives null both for an unknown name and for a pass of another type.
    // Either way the error is logged once here, and the null member is tested on every render.
    auto pass = std::dynamic_pointer_cast<Pass>(manager.getRenderer(name));
    if (!pass)
        Kit::Utils::error() << "Main menu: no pass \"" << name << "\" registered, its part of the menu is not drawn"
                            << std::endl;
    return pass;
}

std::shared_ptr<Kit::OpenGL::Texture> poolTexture(const char* name)
{
    // Called only from the constructor, so targets registered in the pool later are not picked up.
    return Kit::Resource::NameManager<Kit::OpenGL::Texture>::the()->query(name);
}

} // namespace

TorunaMainMenuFrontend::TorunaMainMenuFrontend(StateManager& manager, ShellControl shell)
    : mManager(manager), mShell(std::move(shell)),
      mRendererGame(fetch<RendererGame>(manager, "RendererGame")),
      mRendererGui(fetch<RendererGui>(manager, "RendererGui")),
      mRendererScreen(fetch<RendererScreen>(manager, "RendererScreen")),
      mTextureSet(std::make_shared<TextureSet>()),
      mMusic(std::make_unique<FileStream>(kMusicFile, CHANNEL_MUSIC))
{
    // The GUI and the copy start from the gradient the background leaves.
    mTextureSet->mTextures[TextureSet::eColor] = poolTexture("DeferredTexture2");
    mTextureSet->mTextures[TextureSet::eDepth] = poolTexture("DepthBuffer");
    mTextureSet->mTextures[TextureSet::eNormal] = poolTexture("DeferredTexture0");
    mTextureSet->mTextures[TextureSet::eVelocity] = poolTexture("DeferredTexture4");
}

TorunaMainMenuFrontend::~TorunaMainMenuFrontend() = default;

void TorunaMainMenuFrontend::setMenuScreen(const std::shared_ptr<GUI::GuiMenuScreen>& screen)
{
    if (mRendererGui)
        mRendererGui->setMenuScreen(screen);
}

void TorunaMainMenuFrontend::render(float seconds)
{
    // The background goes first because it fills the targets that the GUI and the copy then read
    // through mTextureSet.
    if (mRendererGame)
        mRendererGame->renderMainMenuBackground(seconds);
    if (mRendererGui)
        mRendererGui->render(mTextureSet, seconds);
    if (mRendererScreen)
        mRendererScreen->render(mTextureSet, seconds);
}

void TorunaMainMenuFrontend::playMusic() { mMusic->play(); }

void TorunaMainMenuFrontend::pauseMusic() { mMusic->pause(); }

void TorunaMainMenuFrontend::updateMusic() { mMusic->update(); }

void TorunaMainMenuFrontend::updateGameSettings()
{
    // A game state that already exists takes the new settings directly. Without one, the shell's
    // restart is called when it is set, and otherwise nothing happens.
    if (auto game = std::dynamic_pointer_cast<TorunaStateGame>(mManager.getState("StateGame")))
        game->updateSettings();
    else if (mShell.restart)
        mShell.restart();
}

void TorunaMainMenuFrontend::quit()
{
    if (mShell.quit)
        mShell.quit();
}

std::shared_ptr<Font> TorunaMainMenuFrontend::loadFont(const std::string& file)
{
    TextureFontControlFile control(file);
    // The grid resolution is set on the control file before create() builds the font from it.
    control.mGridResolution = 2;
    return control.create();
}

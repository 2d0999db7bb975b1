/*
 * Builds and owns the game's runtime: the settings table, the screen-sized pool textures, the
 * thirteen render passes, the game scene, the menu and game states, and the preloaded sound
 * samples. The constructor builds them in that order, and each later step looks up by name what an
 * earlier one registered. After that, restartGame puts a fresh scene in place for each run and
 * decodes pending pictures on worker threads while the run is set up. resizeDeferredTextures keeps
 * the pool, the camera and the game's passes at the window's size. The menu's resume button is
 * reached by name through the menu state, so the game frontend never holds the menu itself.
 */
#include "StateSystem/TorunaStateManager.h"

#include "Audio/SampleControlFile.h"
#include "Combo/ComboHookup.h"
#include "Combo/ComboManager.h"
#include "GUI/GuiButton.h"
#include "GameFrontend/GameRenderChain.h"
#include "GameFrontend/TorunaGameFrontend.h"
#include "GameFrontend/TorunaMainMenuFrontend.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/PendingPictures.h"
#include "Kit/OpenGL/PicturePrefetch.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Utils/Log.h"
#include "Lua/LuaSystem.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/ParticleHookup.h"
#include "Renderer/ParticleSystem.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RendererBloom.h"
#include "Renderer/RendererDepthOfField.h"
#include "Renderer/RendererFXAA.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGameCombo.h"
#include "Renderer/RendererGameLightning.h"
#include "Renderer/RendererGameParticles.h"
#include "Renderer/RendererGameShield.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RendererLensFlare.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererReflections.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererSepia.h"
#include "Renderer/RendererTonemap.h"
#include "Renderer/TextureSet.h"
#include "Scene/SceneGame.h"
#include "Scene/Wii/WiiControllerSingleton.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "StateSystem/GameMusic.h"
#include "StateSystem/TorunaStateGame.h"
#include "StartupTrace.h"
#include "StateSystem/TorunaStateMainMenu.h"

#include <QString>

#include <algorithm>
#include <filesystem>

// Same names and same order as the inserts in createRenderers, so an index here matches the order
// in which the passes were made.
const std::array<const char*, 13> TorunaStateManager::kRendererNames = {
    "RendererGame",         "RendererFXAA",  "RendererSepia",     "RendererHueTurn", "RendererAfterImage",
    "RendererMotionBlur",   "RendererDepthOfField", "RendererBloom", "RendererLensFlare", "RendererTonemap",
    "RendererScreen",       "RendererGui",   "RendererReflections"};

// A function-local static that is built once on the first call and then returned by reference, so
// callers always get the same (empty) list.
const std::vector<std::string>& TorunaStateManager::menuPictures()
{
    // The menu draws the sky (its cube map faces are read by the game pass's
    // sky loader) and the GUI's texts: no picture of the texture folder.
    static const std::vector<std::string> pictures;
    return pictures;
}

namespace {

// Every screen-size read goes through the unsigned settings table with the key it is given.
unsigned screenSetting(const char* key) { return Settings<unsigned int>::the()->get(key); }

// The pictures still pending, decoding on worker threads; null when none is.
// The budget lets every one of the game's pictures (about 17 MB with their
// mipmaps) be decoded ahead while the run is set up: none waits for another
// to be taken first.
std::unique_ptr<Kit::OpenGL::PicturePrefetch> decodePendingPictures()
{
    // A snapshot of what is pending now. With nothing pending, no prefetch is built, and
    // realisePendingPictures then only realises and logs nothing.
    const std::vector<std::string> files = Kit::OpenGL::PendingPictures::files();
    if (files.empty())
        return nullptr;
    auto prefetch = std::make_unique<Kit::OpenGL::PicturePrefetch>(3, 32u << 20);
    prefetch->request(files);
    return prefetch;
}

// Makes every pending picture, taking what the prefetch decoded.
void realisePendingPictures(std::unique_ptr<Kit::OpenGL::PicturePrefetch> prefetch)
{
    // The count returned is logged as the pictures made here rather than bound earlier while the
    // passes were wired. It is taken before the null check, so pictures are made even when no
    // prefetch ran.
    const std::size_t left = Kit::OpenGL::PendingPictures::realiseAll();
    if (!prefetch)
        return;
    const Kit::OpenGL::PicturePrefetch::Statistics figures = prefetch->statistics();
    Kit::Utils::debug() << "Run start: " << figures.taken << " of " << figures.requested
                        << " pictures decoded ahead, " << figures.takenBeforeDecoding
                        << " wanted before their turn, " << left << " not drawn while the passes were wired"
                        << std::endl;
}

// A missing scene or camera, or a zero dimension such as a minimised window, leaves the camera's
// size as it was. The unsigned settings are cast to int for the camera.
void fitCamera(const std::shared_ptr<Scene>& scene)
{
    const unsigned width = screenSetting("GFX_ScreenWidth");
    const unsigned height = screenSetting("GFX_ScreenHeight");
    if (!scene || !scene->getCamera() || width == 0 || height == 0)
        return;
    scene->getCamera()->setWidth(static_cast<int>(width));
    scene->getCamera()->setHeight(static_cast<int>(height));
}

} // namespace

TorunaStateManager::TorunaStateManager(const std::shared_ptr<Keyboard>& keyboard,
                                       const std::shared_ptr<Mouse>& mouse, ShellControl shell)
    : StateManager(keyboard, mouse, hooks()), mShell(std::move(shell)),
      mPool(std::make_unique<FullscreenTexturePool>())
{
    // Both hookups are installed before any pass or state exists, so the objects built below find
    // them in place. runPicturesLater is a scope object that lives until the constructor body
    // ends.
    ComboHookup::install();
    ParticleHookup::install();
    // What the menu does not draw is read when a run first needs it.
    Kit::OpenGL::PendingPictures::Deferral runPicturesLater;
    // With -debug the log tells how long each step took.
    createSettings();
    StartupTrace::mark("settings registered");
    createDeferredTextures();
    StartupTrace::mark("screen textures made");
    createRenderers();
    StartupTrace::mark("passes made");
    createScenes();
    StartupTrace::mark("game scene made");
    createStates();
    StartupTrace::mark("main menu and game state made");
    preloadAudio();
    StartupTrace::mark("sound samples loaded");
}

TorunaStateManager::~TorunaStateManager()
{
    // mCurrentState holds a second reference to one of the states. Dropping it first lets clearing
    // mStates actually destroy every state before the scenes and passes they use are cleared.
    mCurrentState.reset();
    mStates.clear();
    mScenes.clear();
    mRenderers.clear();
    mDeferredTextures.clear();
    mPool.reset();
    // The passes' own named targets (luminance, reflections, occlusion).
    Kit::Resource::NameManager<Kit::OpenGL::Texture>::the()->clear();
    ParticleSystem::release();
    // The combo display's models and textures; it served the game state only.
    ComboManager::release();
}

// Static because it is called in the base-class initializer, before any member of this class
// exists. Only free functions and capture-less lambdas are handed over.
StateManagerHooks TorunaStateManager::hooks()
{
    StateManagerHooks hooks;
    hooks.shareKeyboard = &WiiControllerSingleton::shareKeyboard;
    hooks.createLuaSystem = [] { return std::make_shared<LuaSystem>(); };
    hooks.createTextureSet = [] { return std::make_shared<TextureSet>(); };
    return hooks;
}

void TorunaStateManager::createSettings() { registerSettingsTable(); }

// resizeDeferredTextures later compares these textures' sizes with the window's.
void TorunaStateManager::createDeferredTextures() { mDeferredTextures = mPool->create(); }

void TorunaStateManager::installDrawHooks(RendererGame& renderer)
{
    RendererGameParticles::install(renderer);
    RendererGameLightning::install(renderer);
    RendererGameShield::install(renderer);
    RendererGameCombo::install(renderer);
}

void TorunaStateManager::createRenderers()
{
    // Each pass is marked on its own: with -debug the log tells which costs most.
    auto insert = [this](const char* name, std::shared_ptr<Renderer> renderer) {
        insertRenderer(name, std::move(renderer));
        StartupTrace::mark(std::string("pass ") + name + " made");
    };
    // Draw hooks go onto the game renderer before it is registered, so it is complete when it
    // becomes visible by name.
    auto game = std::make_shared<RendererGame>();
    installDrawHooks(*game);
    insert("RendererGame", game);
    insert("RendererFXAA", std::make_shared<RendererFXAA>());
    insert("RendererSepia", std::make_shared<RendererSepia>());
    insert("RendererHueTurn", std::make_shared<RendererHueTurn>());
    insert("RendererAfterImage", std::make_shared<RendererAfterImage>());
    insert("RendererMotionBlur", std::make_shared<RendererMotionBlur>());
    insert("RendererDepthOfField", std::make_shared<RendererDepthOfField>());
    insert("RendererBloom", std::make_shared<RendererBloom>());
    insert("RendererLensFlare", std::make_shared<RendererLensFlare>());
    insert("RendererTonemap", std::make_shared<RendererTonemap>());
    insert("RendererScreen", std::make_shared<RendererScreen>());
    insert("RendererGui", std::make_shared<RendererGui>());
    insert("RendererReflections", std::make_shared<RendererReflections>());
}

void TorunaStateManager::createScenes()
{
    // The camera gets the window's size before init. setUpRun later replaces this scene under the
    // same name.
    auto scene = SceneGame::create();
    fitCamera(scene);
    scene->init();
    insertScene("SceneGame", scene);
}

void TorunaStateManager::createStates()
{
    // The menu state is registered first, with its own frontend that shares the shell controls.
    insertState("StateMainMenu",
                std::make_shared<TorunaStateMainMenu>(this, mKeyboard, mMouse, mLuaSystem,
                                                      std::make_unique<TorunaMainMenuFrontend>(*this, mShell)));

    // A frontend built first, so it can be handed to the game state.
    auto frontend = std::make_unique<TorunaGameFrontend>(std::make_unique<GameRenderChain>(*this));
    // A plain reference is taken before ownership moves into the state, because the unique_ptr is
    // empty after the move.
    TorunaGameFrontend& links = *frontend;
    auto game = std::make_shared<TorunaStateGame>(this, mKeyboard, mMouse, mLuaSystem, std::move(frontend));
    // The frontend gets a back-pointer to the state that now owns it, then its callbacks: one that
    // shows or hides the menu's resume button, and the shell's restart.
    links.attach(game.get());
    links.setLinks({[this](bool visible) { setResumeGameVisible(visible); }, mShell.restart});
    insertState("StateGame", game);

    // The menu is current from the start: nothing to deactivate or reset.
    mCurrentState = getState("StateMainMenu");
    mCurrentState->activate();
}

std::vector<std::string> TorunaStateManager::listSamples(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // Uses the error_code overloads, so a missing or unreadable folder gives an empty or partial
    // list instead of an exception; the loop stops at the first error. Only the last four
    // characters are compared, in lower case: "Hit.WAV" matches, and "wav" (three characters) is
    // skipped.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= 4 && QString::fromStdString(name.substr(name.size() - 4)).toLower() == ".wav")
            names.push_back(name);
    }
    // Case-insensitive order puts "alarm.wav" before "Bell.wav", although a plain byte comparison
    // would put 'B' first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}

void TorunaStateManager::preloadAudio()
{
    // Samples are read from the "Audio/" folder inside the resource path.
    const std::string folder = Kit::Base::Settings::the()->getResourcePath() + "Audio/";
    // Only the cache keeps each sample; a file that cannot be read is said
    // by the loader and the rest still load.
    for (const std::string& name : listSamples(folder))
        Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile(name, folder));
}

void TorunaStateManager::setResumeGameVisible(bool visible)
{
    // A missing menu state or a button not yet made changes nothing.
    if (auto menu = std::dynamic_pointer_cast<TorunaStateMainMenu>(getState("StateMainMenu")))
        if (menu->mResumeGameButton)
            menu->mResumeGameButton->mVisible = visible;
}

// Decoding starts before the scene and the state are set up, so it overlaps that work. The rest
// are made afterwards, before the caller's next frame.
void TorunaStateManager::restartGame(bool switchToGame, bool balancing, bool demo)
{
    // Decoded while the run is set up and its programs compile; made as the
    // wiring draw binds them, and the rest here, before the first frame.
    std::unique_ptr<Kit::OpenGL::PicturePrefetch> pictures = decodePendingPictures();
    setUpRun(switchToGame, balancing, demo);
    realisePendingPictures(std::move(pictures));
}

void TorunaStateManager::setUpRun(bool switchToGame, bool balancing, bool demo)
{
    // Each run gets a new scene that replaces the previous one under the same name, and it is
    // reset right after init.
    auto scene = SceneGame::create();
    fitCamera(scene);
    scene->init();
    scene->reset();
    insertScene("SceneGame", scene);

    // Without a game state, the new scene is still in place, but no mode is set and no switch
    // happens.
    auto game = std::dynamic_pointer_cast<TorunaStateGame>(getState("StateGame"));
    if (!game) {
        Kit::Utils::error() << "TorunaStateManager: no game state registered, no run starts" << std::endl;
        return;
    }
    // Balancing is enabled before the switch, and demo mode is toggled only after the switch that
    // resets the state.
    if (balancing)
        game->enableBalancingMode();
    if (switchToGame)
        switchToState("StateGame", true);
    if (demo)
        game->toggleDemoMode();
}

// The pool is skipped only when it is non-empty and every texture exists at exactly the window's
// size, for example when all of them are 1920 x 1080 and so is the window.
void TorunaStateManager::resizeDeferredTextures()
{
    const unsigned width = screenSetting("GFX_ScreenWidth");
    const unsigned height = screenSetting("GFX_ScreenHeight");
    const bool sameSize =
        !mDeferredTextures.empty() && std::all_of(mDeferredTextures.begin(), mDeferredTextures.end(), [&](const auto& t) {
            return t && t->getWidth() == GLsizei(width) && t->getHeight() == GLsizei(height);
        });
    if (sameSize) {
        Kit::Utils::debug() << "TorunaStateManager: the screen textures have the window's size " << width << " x "
                            << height << " already" << std::endl;
        return;
    }
    // When the pool reports no resize, the camera and the passes keep their current targets.
    if (!mPool->resize())
        return;
    fitCamera(getScene("SceneGame"));
    // A single draw with an empty texture set at time 0 into the new textures.
    if (auto game = getRenderer("RendererGame"))
        game->render(std::make_shared<TextureSet>(), 0.0f);
    // Passes are re-targeted only while the game state is current. In the menu, nothing is
    // re-targeted here.
    if (auto game = std::dynamic_pointer_cast<TorunaStateGame>(mCurrentState))
        game->frontend().updateRenderTargets();
}

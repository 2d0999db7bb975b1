// The chain of passes of a run under Xvfb with the game's data: every pass the
// game registers, fetched by name, one frame of a generated course with the
// HUD over it, then the game-over screen; the pictures go among the test
// artifacts.
#include "AssembledGame.h"
#include "FindLabel.h"
#include "GameChainFixture.h"
#include "GLTestEnvironment.h"
#include "NullStateManager.h"
#include "WindowPicture.h"

#include "Combo/ComboHookup.h"
#include "Combo/ComboManager.h"
#include "Font/String.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Kit/Scene/Camera.h"
#include "GameFrontend/GameRenderChain.h"
#include "GameFrontend/HudClearance.h"
#include "GameFrontend/TorunaGameFrontend.h"
#include "Highscore/LocalHighscore.h"
#include "Kit/Resource/NameManager.h"
#include "Renderer/ParticleHookup.h"
#include "Renderer/RenderPath.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RendererBloom.h"
#include "Renderer/RendererFXAA.h"
#include "Renderer/RendererGame.h"
#include "Renderer/RendererGameShield.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RendererLensFlare.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererReflections.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererSepia.h"
#include "Renderer/RendererTonemap.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "StateSystem/StateManager.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityType.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <QImage>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = GameChainFixture::kWidth;
constexpr int kHeight = GameChainFixture::kHeight;


// What the window shows, saved as <name>.png; the count of bright pixels.
int saveWindow(const std::string& name)
{
    return WindowPicture::brightPixels(WindowPicture::save(TORUNA_ARTIFACTS_DIR, name, kWidth, kHeight));
}

// A screen rectangle in GUI units (fractions, y down).
struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;

    void add(const glm::vec4& clip)
    {
        const float x = 0.5f + 0.5f * clip.x / clip.w;
        const float y = 0.5f - 0.5f * clip.y / clip.w;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    bool overlaps(const GUI::Rect& r) const
    {
        return r.x < right && r.x + r.width > left && r.y < bottom && r.y + r.height > top;
    }
};

std::string describe(const GUI::Rect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// What the six full colour containers cover on screen: every corner of their
// bodies and caps, placed as the game renderer places them (fixed to the
// camera, tilted by 10 degrees).
Box colorContainers(const glm::mat4& projection, float aspect)
{
    Box box;
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(10.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < 6; ++i) {
        const glm::mat4 place = tilt * glm::translate(glm::mat4(1.0f), glm::vec3(2.4f * aspect - 0.2f * float(i), -3.0f, -3.0f));
        const float half = 1.25f / 13.0f;
        for (float x : {-half / aspect, half / aspect})
            for (float y : {0.0f, 14.5f / 13.0f})
                for (float z : {-half, half})
                    box.add(projection * place * glm::vec4(x, y, z, 1.0f));
    }
    return box;
}

// What the combo display's ring row and time bar cover on screen (it hangs in
// camera space): the rings' outer edges and the bar's corners.
Box comboDisplay(const glm::mat4& projection)
{
    Box box;
    const float ringReach = 1.2f * 0.35f;
    for (float x : {-3.7f - ringReach, 3.7f + ringReach})
        for (float y : {ComboManager::kRowY - ringReach, ComboManager::kRowY + ringReach})
            box.add(projection * glm::vec4(x, y, ComboManager::kRowZ, 1.0f));
    for (float x : {-4.0f, 4.0f})
        for (float y : {ComboManager::kTimeBarY - 0.1f, ComboManager::kTimeBarY + 0.1f})
            for (float z : {ComboManager::kRowZ - 0.1f, ComboManager::kRowZ + 0.1f})
                box.add(projection * glm::vec4(x, y, z, 1.0f));
    return box;
}

class GameRenderChainGL : public GameChainFixture
{
};

} // namespace

TEST_F(GameRenderChainGL, AFrameRunsThroughEveryRegisteredPassWithTheHudThenTheGameOverScreen)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    NullStateManager manager(nullptr, nullptr);
    auto scene = SceneGame::create(4242);
    scene->init();
    manager.insertScene("SceneGame", scene);
    registerEveryPass(manager);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the passes' construction";

    auto ownedChain = std::make_unique<GameRenderChain>(manager);
    GameRenderChain& chain = *ownedChain;
    TorunaGameFrontend frontend(std::move(ownedChain));
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "building the chain";

    // The chain in its order, with the passes there are; sepia and motion blur off.
    std::vector<std::string> order;
    for (RenderPath::Node* node = chain.path().mFirst.get(); node; node = node->next.get())
        for (const char* name : GameRenderChain::kChain)
            if (chain.pass(name) == node->renderer) {
                order.push_back(name + std::string(node->enabled ? "" : " (off)"));
                break;
            }
    const std::vector<std::string> expected = {
        "RendererGame",      "RendererReflections", "RendererHueTurn",    "RendererMotionBlur (off)", "RendererBloom",
        "RendererLensFlare", "RendererSepia (off)", "RendererAfterImage",      "RendererTonemap",
        "RendererGui",       "RendererFXAA",        "RendererScreen"};
    EXPECT_EQ(order, expected);

    frontend.setScene(scene);
    frontend.disablePass(GameFrontend::Pass::HueTurn);
    drawHudFrames(frontend);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a frame";
    // The lens flare shines at the ship's engines as the frame before drew them.
    auto* game = static_cast<RendererGame*>(chain.pass("RendererGame"));
    auto* lensFlare = static_cast<RendererLensFlare*>(chain.pass("RendererLensFlare"));
    const std::vector<glm::vec2> engines = game->mFlarePositions;
    EXPECT_EQ(engines.size(), 4u) << "both engines, twice each";
    frontend.render(1.0f / 30.0f);
    EXPECT_EQ(std::vector<glm::vec2>(lensFlare->getExtraFlarePositions().begin(),
                                     lensFlare->getExtraFlarePositions().end()),
              engines);
    EXPECT_GT(saveWindow("game-frame-hud"), 20) << "the HUD's white texts show";

    // The score multiplier stands above the colour containers, whole on the
    // screen, whatever the shape of the window and however wide the number;
    // the score and speed lines stay clear of the combo display, at the
    // widest speed.
    {
        AttributeManager::get<float>("Speed")->set(123.456f);
        MainThreadQueue::runPending();
        Kit::Scene::Camera& camera = *scene->getCamera();
        const struct
        {
            int width, height;
            unsigned int percent;
        } windows[] = {{kWidth, kHeight, 100u}, {1280, 720, 100u}, {1280, 1024, 100u}, {kWidth, kHeight, 12500u}};
        for (const auto& w : windows) {
            camera.setViewport(w.width, w.height);
            AttributeManager::get<unsigned int>("ScoreMultiplierPercentage")->set(w.percent);
            frontend.updateHudLayout();
            const Box containers = colorContainers(camera.getProjectionMatrix(), camera.getAspectRatio());
            for (const char* name : {"ScoreMultiplier", "ScoreLabel3"}) {
                GUI::GuiString* label = findLabel(frontend.hud().screen()->mElements, name);
                ASSERT_NE(label, nullptr) << name;
                const GUI::Rect& r = label->mClientRect;
                EXPECT_FALSE(containers.overlaps(r)) << name << " " << describe(r) << " at " << w.width << "x"
                                                     << w.height << ", containers from y " << containers.top;
                EXPECT_LE(r.x + r.width, 1.0f) << name << " " << w.percent << "% runs off the screen";
                EXPECT_GE(r.y, 0.0f) << name;
            }
            const Box combo = comboDisplay(camera.getProjectionMatrix());
            for (const char* name : {"ScoreLabel", "ScoreText", "SpeedLabel", "SpeedText"}) {
                GUI::GuiString* label = findLabel(frontend.hud().screen()->mElements, name);
                ASSERT_NE(label, nullptr) << name;
                EXPECT_FALSE(combo.overlaps(label->mClientRect))
                    << name << " " << describe(label->mClientRect) << " at " << w.width << "x" << w.height
                    << ", the combo display from y " << combo.top << " to " << combo.bottom << ", x from "
                    << combo.left;
            }
        }
        camera.setViewport(kWidth, kHeight);
        AttributeManager::get<unsigned int>("ScoreMultiplierPercentage")->set(100u);
        frontend.updateHudLayout();
    }

    // The last life is lost in a hit: the trail restarts and ghosts strongly,
    // then the game over switches to sepia and the game-over screen.
    frontend.clearAfterImage();
    frontend.setAfterImageIntensity(0.88);
    frontend.render(1.0f / 30.0f);
    frontend.showGameOverScreen();
    AttributeManager::get<std::string>("NameInput")->set(std::string("AB[_]____"));
    frontend.enablePass(GameFrontend::Pass::Sepia);
    MainThreadQueue::runPending();
    for (int frame = 0; frame < 3; ++frame) {
        frontend.updateGameOverLayout();
        frontend.render(1.0f / 30.0f);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "a game-over frame";
    const QImage over = WindowPicture::save(TORUNA_ARTIFACTS_DIR, "game-over-screen", kWidth, kHeight);
    EXPECT_GT(WindowPicture::brightPixels(over), 20);

    // Nothing of the HUD ghosts behind the game-over screen: the trail is of
    // the race alone, so where the HUD's labels stood the dark sky shows.
    for (const char* name : {"LivesLabel", "MissilesLabel", "ScoreLabel", "SpeedLabel"}) {
        GUI::GuiString* label = findLabel(frontend.hud().screen()->mElements, name);
        ASSERT_NE(label, nullptr) << name;
        const GUI::Rect& r = label->mClientRect;
        int lit = 0, all = 0;
        for (int y = int(r.y * kHeight); y < int((r.y + r.height) * kHeight); ++y)
            for (int x = int(r.x * kWidth); x < int((r.x + r.width) * kWidth); ++x, ++all)
                lit += qGray(over.pixel(x, y)) > 90 ? 1 : 0;
        ASSERT_GT(all, 50) << name;
        EXPECT_LT(lit, all / 50) << name << ": the HUD's text ghosts behind the game-over screen";
    }

    // Whatever the window's shape: the whole panel is on the screen, "GAME
    // OVER" keeps a margin from the top edge and the name line ends above the
    // ship.
    GUI::GuiString* name = findLabel(frontend.gameOver().screen()->mElements, "FinalScoreNameText");
    auto* panel = dynamic_cast<GUI::GuiPanel*>(frontend.gameOver().screen()->mElements.front().get());
    ASSERT_NE(name, nullptr);
    ASSERT_NE(panel, nullptr);
    auto* title = dynamic_cast<GUI::GuiString*>(panel->mChildren.front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mString->mText, "GAME OVER");
    Kit::Scene::Camera& camera = *scene->getCamera();
    for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{640, 480}, std::pair{1280, 720},
                                        std::pair{1280, 1024}, std::pair{1920, 800}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        camera.setViewport(width, height);
        const glm::mat4 viewProjection = camera.getProjectionMatrix() * camera.getViewMatrix();
        Box ship;
        for (float x : {-0.7161f, 0.7161f})
            for (float y : {-0.311f, 0.30417f})
                for (float z : {-1.07264f, 0.8f})
                    ship.add(viewProjection * scene->mPlayer->getModelMatrix() * glm::vec4(x, y, z, 1.0f));
        ASSERT_GT(ship.top, 0.5f) << "the chase camera shows the ship in the lower half";
        frontend.gameOver().fitAbove(HudClearance::shipTop(viewProjection, scene->mPlayer->getModelMatrix()));
        EXPECT_FALSE(ship.overlaps(name->mClientRect))
            << "name line " << describe(name->mClientRect) << ", ship from y " << ship.top;
        EXPECT_GE(title->mClientRect.y, GameOverScreen::kScreenMargin - 1e-6f) << describe(title->mClientRect);
        const GUI::Rect& p = panel->mClientRect;
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x + p.width, 1.0f);
        EXPECT_LE(p.y + p.height, 1.0f);
        EXPECT_GT(title->mScale, 0.05f) << "the title is still large";
    }
    camera.setViewport(kWidth, kHeight);
}

// A run as the player sees it, on the game's course under the autopilot: the
// start, the race with its items and lanes, a combo under way, the colour bars
// run empty, the ship inside a wormhole, then, after a long run, the ship's
// last life lost and a name typed into the game-over screen, and the next
// run; every picture goes among the test artifacts.
TEST_F(GameRenderChainGL, ARunAsThePlayerSeesIt)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    Settings<int>::the()->set("PLAYER_Controller", 0);
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
    ComboHookup::install();
    ParticleHookup::install();
    AssembledGame run(4242);
    run.startRun(true);
    Player& player = *run.scene->mPlayer;
    constexpr float kFrame = 1.0f / 10.0f;
    const auto frame = [&] {
        run.manager->update(kFrame);
    };

    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_GT(saveWindow("tour-1-start"), 20) << "the HUD and \"Go for it!\" show";

    // Twelve seconds of the race.
    for (int i = 0; i < 120 && run.manager->getCurrentState() == run.game; ++i)
        frame();
    ASSERT_EQ(run.manager->getCurrentState(), run.game) << "the autopilot lost the demo run within twelve seconds";
    EXPECT_GT(player.mScore, 0.0f);
    saveWindow("tour-2-mid-run");

    // A combo under way: the first two colours asked for are caught, the
    // rest still to come while the time runs. A fresh one: while a combo of
    // the autopilot's runs (or its success animation), activate() only adds
    // time.
    auto combo = ComboManager::the();
    combo->reset();
    combo->activate();
    for (int caught = 0; caught < 2; ++caught) {
        const int needed = combo->getCurrentlyNeededColor();
        if (needed < 0)
            break; // the autopilot caught the rest
        const EntityType* item = nullptr;
        for (const auto& [name, type] : *Kit::Resource::NameManager<EntityType>::the())
            if (type && type->getColor() == needed + 1 && type->materialType == EntityType::MATERIAL_COLORED)
                item = type.get();
        ASSERT_NE(item, nullptr) << "an item of colour " << needed;
        Entity pickup(const_cast<EntityType*>(item), player.getPositionMatrix());
        combo->pickedUp(pickup);
        for (int i = 0; i < 8; ++i)
            frame();
    }
    // (The autopilot may catch a colour of its own meanwhile.)
    EXPECT_GE(combo->mCurrentIndex, 2u);
    EXPECT_TRUE(combo->mVisible) << "the combo shows";
    saveWindow("tour-3-combo");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the race";

    // Flown badly: every colour bar run empty. The containers show their caps
    // alone, the lanes dissolve and blink, and nothing turns black.
    for (int i = 0; i < 10; ++i) {
        for (unsigned int bar = 0; bar < player.getBarCount(); ++bar)
            player.setBar(bar, 0.0f);
        frame();
    }
    EXPECT_EQ(WindowPicture::blackRunPixels(
                  WindowPicture::save(TORUNA_ARTIFACTS_DIR, "tour-4-empty-bars", kWidth, kHeight), 2),
              0)
        << "pixels of black blotches (rows of two or more pure-black pixels) where the race is drawn";

    // On to the next wormhole, chunk by chunk as the cheat key O goes, and into it.
    Lane* wormhole = nullptr;
    for (int hop = 0; hop < 8 && !wormhole && player.mLane; ++hop) {
        wormhole = RendererGameShield::findWormholeLane(player.mLane);
        if (wormhole)
            break;
        const Chunk* here = player.mLane->getTrack()->getChunk();
        Lane* next = player.mLane->getSuccessor();
        for (int i = 0; next && i < 1000 && next->getTrack()->getChunk() == here; ++i)
            next = next->getSuccessor();
        ASSERT_NE(next, nullptr) << "a lane in the next chunk";
        player.mLane = next;
        player.mDelta = 0.0f;
        frame();
    }
    ASSERT_NE(wormhole, nullptr) << "a wormhole within eight chunks";
    player.mLane = wormhole;
    player.mDelta = 0.05f;
    for (int i = 0; i < 40 && player.mWormholeBlend < 0.9f; ++i)
        frame();
    ASSERT_GE(player.mWormholeBlend, 0.9f) << "inside the wormhole";
    saveWindow("tour-5-wormhole");
    // Out at its far end, and on.
    Lane* after = player.mLane;
    for (int i = 0; after && i < 1000 && after->getTrack()->getType() == -1; ++i)
        after = after->getSuccessor();
    ASSERT_NE(after, nullptr) << "a lane after the wormhole";
    player.mLane = after;
    player.mDelta = 0.0f;
    for (int i = 0; i < 40 && player.mWormholeBlend > 0.0f; ++i)
        frame();
    ASSERT_EQ(player.mWormholeBlend, 0.0f) << "out of the wormhole";
    ASSERT_EQ(run.manager->getCurrentState(), run.game);

    // A long run: its score is in the millions, its speed near the cap.
    player.changeScore(2345678.0f - player.getScore());
    player.setSpeed(58.0f);
    for (int i = 0; i < 10; ++i)
        frame();

    // The player takes over and loses the last life, just as a new combo starts.
    combo->reset();
    combo->activate();
    frame();
    run.game->mDemoMode = false;
    player.mLives = 0;
    frame();
    ASSERT_TRUE(run.game->mNameEntryActive);
    // The combo started just before still shows at the top of the screen: the
    // game-over texts stand below its row, not over it.
    ASSERT_TRUE(ComboManager::the()->mVisible);
    {
        auto* panel = dynamic_cast<GUI::GuiPanel*>(run.frontend->gameOver().screen()->mElements.front().get());
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(panel->mClientRect.y, HudClearance::comboRowBottom(run.scene->getCamera()->getProjectionMatrix()));
    }
    for (char c : std::string("TOUR")) {
        AttributeManager::get<char>("LastPressedChar")->set(c);
        AttributeManager::get<bool>("HasPressedChar")->set(true);
        frame();
    }
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(run.game->nameInputText(), "TOUR[_]__");
    EXPECT_GT(saveWindow("tour-6-game-over"), 20);

    EXPECT_LT(WindowPicture::colourfulPixels(
                  WindowPicture::save(TORUNA_ARTIFACTS_DIR, "tour-6-game-over", kWidth, kHeight)),
              kWidth * kHeight / 100)
        << "the game over is in sepia";

    // Enter stores the name and starts the next run, which its first frame
    // shows in its colours.
    run.keyboard->setKeyPressed(KEY_ENTER);
    frame();
    EXPECT_GT(WindowPicture::colourfulPixels(
                  WindowPicture::save(TORUNA_ARTIFACTS_DIR, "tour-7-next-run", kWidth, kHeight)),
              kWidth * kHeight / 40)
        << "the next run's first frame is still in the game over's sepia";
    run.keyboard->setKeyReleased(KEY_ENTER);
    frame();
    EXPECT_FALSE(run.game->mNameEntryActive) << "Enter starts the next run";
    ASSERT_FALSE(LocalHighscore::Instance()->records().empty());
    EXPECT_EQ(LocalHighscore::Instance()->records().front().name, "TOUR");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the game over";
}

// Whole runs of the assembled game at fixed frame times under Xvfb: a combo's
// reward that arrives after the last life is lost leaves the game over as it
// is, and a seeded run flies the same course however many exhaust particles
// the wall clock lets out. The pictures go among the test artifacts.
#include "AssembledGame.h"
#include "CapturedStdout.h"
#include "GameChainFixture.h"
#include "WindowPicture.h"

#include "Combo/ComboHookup.h"
#include "Combo/ComboManager.h"
#include "Highscore/LocalHighscore.h"
#include "Kit/Resource/NameManager.h"
#include "Renderer/ExhaustPacer.h"
#include "Renderer/ParticleHookup.h"
#include "Scene/Player.h"
#include "Settings/AttributeManager.h"
#include "Settings/Settings.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityType.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

// Named: the test files of a folder are compiled together.
namespace AssembledRun {

constexpr int kWidth = GameChainFixture::kWidth;
constexpr int kHeight = GameChainFixture::kHeight;
constexpr float kFrame = 1.0f / 10.0f;

class AssembledRunGL : public GameChainFixture
{
protected:
    void SetUp() override
    {
        while (glGetError() != GL_NO_ERROR) {
        }
        Settings<int>::the()->set("PLAYER_Controller", 0);
        Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
        ComboHookup::install();
        ParticleHookup::install();
    }
};

glm::vec3 place(Player& player)
{
    return glm::vec3(player.getPositionMatrix()[3]);
}

// A coloured item of the lane colour index (0 to 5), as the track places them.
const EntityType* itemOfColour(int colour)
{
    for (const auto& [name, type] : *Kit::Resource::NameManager<EntityType>::the())
        if (type && type->getColor() == colour + 1 && type->materialType == EntityType::MATERIAL_COLORED)
            return type.get();
    return nullptr;
}

// The player catches every colour of a combo whose reward is an extra life and
// loses the last life while the row is still flying into its rings. The run is
// over: the life never comes, the ship stays where it died, the game over stays
// in sepia, and Enter stores the name and starts the next run.
TEST_F(AssembledRunGL, AComboRewardAfterTheLastLifeLeavesTheGameOverAsItIs)
{
    AssembledGame run(4242);
    run.startRun(false);
    Player& player = *run.scene->mPlayer;
    const auto frame = [&] { run.manager->update(kFrame); };
    for (int i = 0; i < 5; ++i)
        frame();

    auto combo = ComboManager::the();
    combo->reset();
    combo->activate();
    combo->mReward = Kit::Resource::NameManager<EntityType>::the()->query("ItemLife");
    ASSERT_NE(combo->mReward, nullptr);
    for (int needed = combo->getCurrentlyNeededColor(); needed >= 0; needed = combo->getCurrentlyNeededColor()) {
        const EntityType* item = itemOfColour(needed);
        ASSERT_NE(item, nullptr) << "an item of colour " << needed;
        Entity pickup(const_cast<EntityType*>(item), player.getPositionMatrix());
        const unsigned int before = combo->mCurrentIndex;
        combo->pickedUp(pickup);
        ASSERT_EQ(combo->mCurrentIndex, before + 1) << "the colour asked for was not taken";
    }
    frame();
    ASSERT_EQ(run.manager->getCurrentState(), run.game);
    ASSERT_GT(player.getLives(), 0u);
    ASSERT_FALSE(combo->mFlyInAnimators.empty()) << "the row is on its way";

    // The last life goes; four seconds of the game over follow, in which the
    // row arrives and its success animation ends.
    TestSupport::CapturedStdout out;
    player.mLives = 0;
    frame();
    ASSERT_TRUE(run.game->mNameEntryActive);
    const glm::vec3 diedAt = place(player);
    for (char c : std::string("LATE")) {
        AttributeManager::get<char>("LastPressedChar")->set(c);
        AttributeManager::get<bool>("HasPressedChar")->set(true);
        frame();
    }
    for (int i = 0; i < 36; ++i)
        frame();
    EXPECT_EQ(out.count("ComboManager: the run is over; the combo's reward"), 1) << "the reward did not arrive";
    EXPECT_FALSE(combo->mVisible) << "the combo is over";
    EXPECT_EQ(player.getLives(), 0u) << "the reward brought a life back after the game over";
    EXPECT_TRUE(run.game->mNameEntryActive);
    EXPECT_EQ(run.game->nameInputText(), "LATE[_]__");
    EXPECT_EQ(place(player), diedAt) << "the ship flies on under the game-over screen";
    const QImage picture = WindowPicture::save(TORUNA_ARTIFACTS_DIR, "late-reward-game-over", kWidth, kHeight);
    EXPECT_LT(WindowPicture::colourfulPixels(picture), kWidth * kHeight / 100) << "the game over is in sepia";
    EXPECT_GT(WindowPicture::brightPixels(picture), 20) << "the game-over texts show";

    // Enter stores the name and starts the next run.
    run.keyboard->setKeyPressed(KEY_ENTER);
    frame();
    run.keyboard->setKeyReleased(KEY_ENTER);
    frame();
    EXPECT_FALSE(run.game->mNameEntryActive) << "Enter starts the next run";
    EXPECT_EQ(player.getLives(), Player::kStartLives);
    EXPECT_NE(place(player), diedAt) << "the next run flies";
    ASSERT_FALSE(LocalHighscore::Instance()->records().empty());
    EXPECT_EQ(LocalHighscore::Instance()->records().front().name, "LATE");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The autopilot flies a demo run on one seed at fixed frame times, once with no
// exhaust particles at all and once with the most a frame may give off (as on
// a machine whose frames take 100 ms or more). What the drawing draws at random
// must leave the course, the autopilot, the combos and the score alone.
TEST_F(AssembledRunGL, ASeededRunFliesTheSameCourseAtAnyExhaustPace)
{
    struct Flight {
        float score = 0.0f;
        unsigned int lives = 0;
        glm::vec3 place{0.0f};
        bool inTheGame = false;
    };
    using Clock = ExhaustPacer::Clock;
    enum class Pace { None, Most };
    const auto fly = [](Pace pace) {
        // What the process keeps between runs starts afresh, as in a new
        // process: the chunks' serial numbers (a chunk's course follows from
        // its number and the seed) and the lightning cooldowns.
        Chunk::nextId = 0;
        TorunaStateGame::trackLightningCooldown() = 0.5f;
        TorunaStateGame::wormholeLightningCooldown() = 0.1f;
        AssembledGame run(777);
        run.startRun(true);
        for (int i = 0; i < 80 && run.manager->getCurrentState() == run.game; ++i) {
            // The stopwatch set an hour ahead releases nothing; a second behind,
            // the most one frame may release.
            run.rendererGame->mEngineParticleTimer.restart(pace == Pace::None ? Clock::now() + std::chrono::hours(1)
                                                                               : Clock::now() - std::chrono::seconds(1));
            run.manager->update(kFrame);
        }
        Player& player = *run.scene->mPlayer;
        return Flight{player.getScore(), player.getLives(), place(player),
                      run.manager->getCurrentState() == run.game};
    };
    const Flight still = fly(Pace::None);
    const Flight busy = fly(Pace::Most);
    EXPECT_TRUE(still.inTheGame) << "the autopilot lost the demo run within eight seconds";
    EXPECT_GT(still.score, 0.0f);
    EXPECT_EQ(busy.inTheGame, still.inTheGame);
    EXPECT_EQ(busy.score, still.score);
    EXPECT_EQ(busy.lives, still.lives);
    EXPECT_EQ(busy.place, still.place);
}

} // namespace AssembledRun

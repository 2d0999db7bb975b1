/*
 * Tests for the in-game HUD, the game-over screen, the frontend that switches between them and
 * stores finished runs, and the flare-intensity step, all without a window. Each test builds a
 * screen, sets values through the typed attributes of AttributeManager as the game would, and
 * reads the label text back through labelText, which drains the main-thread queue first so that
 * queued label updates have landed. GameScreensTest installs a fake default font and starts
 * outside debug mode. GameFrontendTest adds a temporary home for the highscore files. Teardown
 * destroys the LocalHighscore singleton, so every test starts with an empty table.
 */
#include "FakeFont.h"
#include "FindLabel.h"
#include "GuiTestSupport.h"
#include "HighscoreServiceProcess.h"
#include "TempHome.h"

#include "Font/String.h"
#include "GUI/GuiDefaultFont.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "GameFrontend/GameHud.h"
#include "GameFrontend/GameOverScreen.h"
#include "GameFrontend/GameRenderChain.h"
#include "GameFrontend/TorunaGameFrontend.h"
#include "Highscore/HighscoreFile.h"
#include "Highscore/HighscoreUrl.h"
#include "Highscore/LocalHighscore.h"
#include "Highscore/OnlineHighscore.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/PlusConverter.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Returns a marker text that names the attribute when no label has it, so a failed lookup shows up
// in the expectation message instead of dereferencing null.
std::string labelText(const GUI::GuiMenuScreen& screen, const std::string& attribute)
{
    MainThreadQueue::runPending();
    GUI::GuiString* label = findLabel(screen.mElements, attribute);
    return label ? label->mString->mText : "<no label " + attribute + ">";
}

class GameScreensTest : public GuiTest::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        GUI::GuiDefaultFont::set(font);
        // Debug mode off, so a plain GameHud has no frame-rate panel; running the queue afterwards
        // applies anything the setting change or an earlier test left pending.
        Settings<bool>::the()->set("MODES_DEBUG_ACTIVE", false);
        MainThreadQueue::runPending();
    }

    void TearDown() override
    {
        // Dropping the singleton here makes the next test's frontend read its table anew from its
        // own temporary home; the font is reset so no later fixture inherits the fake.
        LocalHighscore::destroy();
        GUI::GuiDefaultFont::set(nullptr);
        GuiFixture::TearDown();
    }

    // The template argument picks the typed attribute store, so the value must be published with
    // the type the screen reads: Score as std::uint64_t, Lives as unsigned int.
    template <typename T>
    static void publish(const std::string& name, const T& value)
    {
        AttributeManager::get<T>(name)->set(value);
    }

    std::shared_ptr<FakeFont> font = std::make_shared<FakeFont>();
};

TEST_F(GameScreensTest, HudHoldsTheFrameRateOnlyInDebugMode)
{
    GameHud plain(false);
    // Four panels without debug mode; debug mode adds one frame-rate panel, which makes five.
    EXPECT_EQ(plain.screen()->mElements.size(), 4u);
    EXPECT_EQ(findLabel(plain.screen()->mElements, "FPSText"), nullptr);

    GameHud debug(true);
    ASSERT_EQ(debug.screen()->mElements.size(), 5u);
    publish<int>("FPS", 58);
    EXPECT_EQ(labelText(*debug.screen(), "FPSText"), "58");
    EXPECT_EQ(labelText(*debug.screen(), "FPSLabel"), " FPS ");
    // The frame-rate panel comes first, at the top right.
    EXPECT_EQ(debug.screen()->mElements.front()->mHorizontalAlignment, 2);
    EXPECT_EQ(debug.screen()->mElements.front()->mVerticalAlignment, 0);
}

TEST_F(GameScreensTest, HudLabelsFollowWhatThePlayerPublishes)
{
    GameHud hud(false);
    const auto& screen = *hud.screen();
    publish<std::uint64_t>("Score", 123456789012ull);
    publish<unsigned int>("ScoreMultiplierPercentage", 75u);
    publish<int>("Missiles", 4);
    EXPECT_EQ(labelText(screen, "ScoreText"), "123456789012");
    EXPECT_EQ(labelText(screen, "ScoreLabel"), " Score: ");
    EXPECT_EQ(labelText(screen, "ScoreMultiplier"), "75");
    EXPECT_EQ(labelText(screen, "ScoreLabel3"), "%");
    EXPECT_EQ(labelText(screen, "MissilesText"), "4");
    EXPECT_EQ(labelText(screen, "SpeedLabel"), "  Speed: ");

    // Floats show with at most six significant digits and no trailing zeros: 12.34567 becomes
    // "12.3457" and 0.0 becomes "0".
    const struct
    {
        float speed;
        const char* shown;
    } speeds[] = {{12.5f, "12.5"}, {12.34567f, "12.3457"}, {0.0f, "0"}, {250.0f, "250"}};
    for (const auto& c : speeds) {
        publish<float>("Speed", c.speed);
        EXPECT_EQ(labelText(screen, "SpeedText"), c.shown) << c.speed;
    }
}

TEST_F(GameScreensTest, LivesShowAsCappedPlusSignsInLightGreen)
{
    GameHud hud(false);
    const auto& screen = *hud.screen();
    const struct
    {
        unsigned int lives;
        std::string shown;
    } cases[] = {{3u, "+++"},
                 {0u, ""},
                 {1u, "+"},
                 // A script that sets absurd counts (or -1, arriving as 2^32 - 1) gets a line, not gigabytes.
                 {4294967295u, std::string(PlusConverter::kMaxPluses, '+')},
                 {1000u, std::string(PlusConverter::kMaxPluses, '+')}};
    for (const auto& c : cases) {
        publish<unsigned int>("Lives", c.lives);
        EXPECT_EQ(labelText(screen, "LivesText"), c.shown) << c.lives;
    }
    // The colour is checked after the loop, so it must survive every change of text, including the
    // empty one.
    GUI::GuiString* lives = findLabel(screen.mElements, "LivesText");
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->mNormalColorPalette.foreground, glm::vec4(0.5f, 1.0f, 0.5f, 1.0f));
    // The multiplier is centred in its cell, the percent sign left-aligned.
    EXPECT_EQ(findLabel(screen.mElements, "ScoreMultiplier")->mHorizontalAlignment, 1);
    EXPECT_EQ(findLabel(screen.mElements, "ScoreLabel3")->mHorizontalAlignment, 0);
}

TEST_F(GameScreensTest, CentreMessageShowsThenFadesOverItsLastSecondAndClears)
{
    GameHud hud(false);
    GUI::GuiString* label = hud.centerMessageText();
    ASSERT_NE(label, nullptr);
    // fadeCenterMessage takes the timer by reference and subtracts dt on each call; a 2.5 s
    // message at 0.25 s steps reaches 0 after ten calls.
    float timer = 2.5f;
    publish<std::string>("CenterMessage", std::string("Go for it!"));
    EXPECT_EQ(labelText(*hud.screen(), "CenterMessageText"), "Go for it!");

    const float dt = 0.25f;
    hud.fadeCenterMessage(timer, dt); // 2.25 s left
    EXPECT_FLOAT_EQ(label->mNormalColorPalette.foreground.a, 1.0f);
    for (int i = 0; i < 6; ++i)
        hud.fadeCenterMessage(timer, dt); // 0.75 s left
    // Under a second left, alpha is the square of the remaining time: 0.75 s left gives 0.5625.
    EXPECT_FLOAT_EQ(label->mNormalColorPalette.foreground.a, 0.75f * 0.75f);
    EXPECT_EQ(labelText(*hud.screen(), "CenterMessageText"), "Go for it!");
    for (int i = 0; i < 3; ++i)
        hud.fadeCenterMessage(timer, dt); // 0 left: still there
    EXPECT_EQ(labelText(*hud.screen(), "CenterMessageText"), "Go for it!");
    // The eleventh call takes the timer to -0.25 s; only a negative timer clears the text, while
    // exactly 0 leaves it shown.
    hud.fadeCenterMessage(timer, dt); // below 0
    EXPECT_EQ(labelText(*hud.screen(), "CenterMessageText"), "");

    // A message of no time is gone in the next frame.
    timer = 0.0f;
    publish<std::string>("CenterMessage", std::string("Bonus"));
    // A timer of 0 goes negative after one 1/60 s frame, so the message clears at once.
    hud.fadeCenterMessage(timer, 1.0f / 60.0f);
    EXPECT_EQ(labelText(*hud.screen(), "CenterMessageText"), "");
}

TEST_F(GameScreensTest, GameOverScreenShowsScorePositionAndName)
{
    GameOverScreen screen;
    // One panel holds every label; the title is its first child, at scale 0.1.
    ASSERT_EQ(screen.screen()->mElements.size(), 1u);
    publish<std::uint64_t>("Score", 4711u);
    publish<std::string>("NameInput", std::string("AB[_]____"));
    EXPECT_EQ(labelText(*screen.screen(), "FinalScoreText"), "4711");
    EXPECT_EQ(labelText(*screen.screen(), "FinalScoreLabel"), "Your score: ");
    EXPECT_EQ(labelText(*screen.screen(), "FinalScoreNameLabel"), "Enter your name:");
    EXPECT_EQ(labelText(*screen.screen(), "FinalScoreNameText"), "AB[_]____");
    // "GAME OVER" is the first label, on an attribute of its own.
    auto* panel = dynamic_cast<GUI::GuiPanel*>(screen.screen()->mElements.front().get());
    ASSERT_NE(panel, nullptr);
    auto* title = dynamic_cast<GUI::GuiString*>(panel->mChildren.front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mString->mText, "GAME OVER");
    EXPECT_FLOAT_EQ(title->mScale, 0.1f);
}

class GameFrontendTest : public GameScreensTest
{
protected:
    // Gives each test its own home directory, so the highscore file lands at
    // home/.toruna/.highscore and no real table is touched.
    TestSupport::TempHome home{"toruna-frontend"};
};

TEST_F(GameFrontendTest, GameOverSwitchesTheScreenAndAsksForThePosition)
{
    TorunaGameFrontend frontend;
    EXPECT_EQ(frontend.shownScreen(), frontend.hud().screen());
    // Setting "0" first shows that showGameOverScreen rewrote the position line itself.
    publish<std::string>("FinalPositionText", std::string("0"));
    frontend.showGameOverScreen();
    EXPECT_EQ(frontend.shownScreen(), frontend.gameOver().screen());
    // Without a service the client says so in the position line at once.
    EXPECT_NE(labelText(*frontend.gameOver().screen(), "FinalPositionText"), "0");
    frontend.showHud();
    EXPECT_EQ(frontend.shownScreen(), frontend.hud().screen());
}

TEST_F(GameFrontendTest, FinishedRunIsStoredAtOnceAndOnlyOnce)
{
    const auto file = home.path() / ".toruna" / ".highscore";
    {
        TorunaGameFrontend frontend;
        frontend.showGameOverScreen();
        // Score and seconds are cut toward zero: 1234.9 is stored as 1234 and 61.7 as 61.
        frontend.submitHighscore("X", 1234.9f, 61.7f, false);
        ASSERT_EQ(LocalHighscore::Instance()->records().size(), 1u);
        const HighscoreRecord stored = LocalHighscore::Instance()->records().front();
        EXPECT_EQ(stored.name, "X");
        EXPECT_EQ(stored.score, 1234);
        EXPECT_EQ(stored.seconds, 61);
        // Written at once, not only at exit.
        ASSERT_TRUE(std::filesystem::exists(file));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("X"), std::string::npos);

        // A second Enter of the same game over stores nothing.
        frontend.submitHighscore("X", 1234.9f, 61.7f, false);
        EXPECT_EQ(LocalHighscore::Instance()->records().size(), 1u);

        // The next game over takes its run; an empty name is stored as the empty text.
        frontend.showGameOverScreen();
        frontend.submitHighscore("", 99.0f, 3.0f, false);
        EXPECT_EQ(LocalHighscore::Instance()->records().size(), 2u);

        // Another copy of the game on this HOME saves a run meanwhile: the save
        // at exit keeps it, and this copy's runs once each.
        std::vector<HighscoreRecord> shared = LocalHighscore::Instance()->records();
        shared.push_back({"OTHER", 5, 50});
        TestSupport::writeFile(file, HighscoreFile::format(shared));
        frontend.saveLocalHighscores();
        EXPECT_EQ(TestSupport::readFile(file), HighscoreFile::format(shared));
    }
    // A new program run reads the table back.
    LocalHighscore::destroy();
    // Three records come back: X, the empty name and OTHER.
    TorunaGameFrontend again;
    EXPECT_EQ(LocalHighscore::Instance()->records().size(), 3u);
}

// A run's score reaches the table and the service as whole numbers within their
// ranges: a negative score is 0 for the service, not four billion; a score beyond
// a range is its nearest end, never a wrapped or undefined number.
TEST_F(GameFrontendTest, ScoresReachTheTableAndTheServiceWithinTheirRanges)
{
    Kit::Utils::muteChannels(true);
    // A local highscore service; its address goes into highscore_url, and forget drops any address
    // read before, so the client uses this one.
    HighscoreServiceProcess service;
    ASSERT_TRUE(service.running());
    std::filesystem::create_directories(home.path() / ".toruna");
    std::ofstream(home.path() / ".toruna" / "highscore_url") << service.baseUrl() << "\n";
    HighscoreUrl::forget();
    OnlineHighscore::initialize();
    // Every request here is to be answered: time-outs a busy machine meets.
    OnlineHighscore::setTimeouts(std::chrono::seconds(10), std::chrono::seconds(30));

    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    struct Case {
        float score;
        float seconds;
        std::int64_t stored;
        std::int64_t storedSeconds;
        const char* sent;
    };
    // Stored scores are 64-bit and clamped; sent scores are clamped to the unsigned 32-bit range.
    // 5e9 is stored whole but sent as 4294967295, -5.5 is stored as -5 but sent as 0, and NaN is 0
    // in both places.
    const Case cases[] = {
        {1234.9f, 61.7f, 1234, 61, "1234"},
        {-5.5f, 2.0f, -5, 2, "0"},
        {5e9f, 10.0f, 5000000000, 10, "4294967295"},
        {1e30f, 1e30f, most, most, "4294967295"},
        {-1e30f, 3.0f, least, 3, "0"},
        {std::nanf(""), std::nanf(""), 0, 0, "0"},
    };
    TorunaGameFrontend frontend;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each run alone in the table (a save adds to what the file holds).
        LocalHighscore::Instance()->clear();
        std::filesystem::remove(home.path() / ".toruna" / ".highscore");
        frontend.showGameOverScreen();
        // showGameOverScreen asks the service for the position; waiting for that request and then
        // clearing the service leaves only the submit request to count.
        ASSERT_TRUE(OnlineHighscore::waitForWorkers(std::chrono::seconds(60)));
        service.clear();
        frontend.submitHighscore("C", c.score, c.seconds, false);
        ASSERT_EQ(LocalHighscore::Instance()->records().size(), 1u);
        EXPECT_EQ(LocalHighscore::Instance()->records().front().score, c.stored);
        EXPECT_EQ(LocalHighscore::Instance()->records().front().seconds, c.storedSeconds);
        ASSERT_TRUE(OnlineHighscore::waitForWorkers(std::chrono::seconds(60)));
        // The replies are handled on the main thread, so the queue is run before the service's
        // requests are checked.
        MainThreadQueue::runPending();
        const QJsonArray requests = service.requests();
        ASSERT_EQ(requests.size(), 1);
        std::string sent = "(none)";
        // Only the form field named score is compared; "(none)" marks a request that lacks it.
        for (const auto& [name, value] : formItems(requests.at(0).toObject()))
            if (name == "score")
                sent = value;
        EXPECT_EQ(sent, c.sent);
    }
    LocalHighscore::Instance()->clear();
    std::filesystem::remove(home.path() / ".toruna" / "highscore_url");
    HighscoreUrl::forget();
}

TEST(ExtraFlareIntensity, StepsStayWithinTheirBand)
{
    const int top = 2147483647;
    const struct
    {
        float from;
        int random;
        float to;
    } cases[] = {{1.0f, 0, 0.99f},      {1.0f, 1 << 30, 1.0f}, {1.249f, top, 1.25f},
                 {1.25f, top, 1.25f},   {0.755f, 0, 0.75f},    {0.75f, 0, 0.75f}};
    for (const auto& c : cases)
        EXPECT_NEAR(GameRenderChain::nextExtraFlareIntensity(c.from, c.random), c.to, 1e-6f) << c.from;

    // A long walk never leaves [0.75, 1.25].
    float intensity = 1.0f;
    unsigned int seed = 7;
    for (int i = 0; i < 100000; ++i) {
        // A linear congruential step. The shift drops the top bit, so the cast to int is never
        // negative and every draw stays in the range the cases use.
        seed = seed * 1103515245u + 12345u;
        intensity = GameRenderChain::nextExtraFlareIntensity(intensity, static_cast<int>(seed >> 1));
        ASSERT_GE(intensity, 0.75f);
        ASSERT_LE(intensity, 1.25f);
    }
}

} // namespace

/*
 * Tests text conversion of numbers and strings, the plus-sign converter, and
 * AttributeManager::connect, which links named attributes so that setting a source rewrites its
 * targets. Attributes are looked up by name and live beyond a single test, so every name here
 * starts with "ConnTest." and observers are disconnected before their owners go out of scope.
 * Connections fill the target at once, refuse self-links, cycles and mismatched types with a
 * warning, and ignore a pair that is already connected.
 */
#include "Settings/AttributeManager.h"
#include "Settings/Convert.h"
#include "Settings/CustomAttributeConnection.h"
#include "Settings/PlusConverter.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

struct TextWatcher
{
    std::vector<std::string> seen;
    void onChange(const std::string& v) { seen.push_back(v); }
};

template <typename S>
std::string textOf(const S& value)
{
    // Seeding with "old" shows that convert replaces the text instead of appending to it.
    std::string text = "old";
    convert(value, text);
    return text;
}

} // namespace

TEST(Convert, NumbersBecomeClassicText)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {textOf(-42), "-42"},
        {textOf(0), "0"},
        {textOf(-1), "-1"},
        {textOf(std::numeric_limits<unsigned int>::max()), "4294967295"},
        {textOf(std::numeric_limits<unsigned long>::max()), "18446744073709551615"},
        {textOf(0.0f), "0"},
        {textOf(0.5f), "0.5"},
        {textOf(250.0f), "250"},
        {textOf(123.4567f), "123.457"},
        {textOf(1234567.0f), "1.23457e+06"},
        {textOf(999999.5f), "1e+06"},
        {textOf(0.0001f), "0.0001"},
        {textOf(0.00001f), "1e-05"},
        {textOf(1.0f / 3.0f), "0.333333"},
        {textOf(std::string("a b\0c\xc3\xa9", 6)), std::string("a b\0c\xc3\xa9", 6)},
        {textOf(std::string()), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

namespace {

// A decimal comma and digit grouping, as many players' locales have.
class CommaPunct : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // "\3" groups digits in threes, so a locale-aware conversion would give 1.234.567 and 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(Convert, IgnoresTheGlobalLocale)
{
    // The previous global locale is kept and restored at the end, so later tests see the classic
    // one again; the checks use EXPECT, so the restore still runs after a failure.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    EXPECT_EQ(textOf(1234.5f), "1234.5");
    EXPECT_EQ(textOf(1234567), "1234567");
    EXPECT_EQ(textOf(1234567u), "1234567");
    std::locale::global(previous);
}

TEST(PlusConverter, OnePlusPerCount)
{
    const std::pair<unsigned int, std::string> cases[] = {
        {0, ""}, {1, "+"}, {3, "+++"}, {5, "+++++"}, {99, std::string(99, '+')},
        // Display only: a broken count (-1 lives through an unsigned value) stays short.
        {100, std::string(99, '+')}, {4294967295u, std::string(99, '+')}};
    PlusConverter converter;
    for (const auto& [count, expected] : cases) {
        std::string text = "old text";
        converter.convert(count, text);
        EXPECT_EQ(text, expected);
    }
}

TEST(AttributeConnection, ConnectCreatesBothAndFillsTheTargetAtOnce)
{
    AttributeManager::connect<unsigned long, std::string>("ConnTest.Score", "ConnTest.ScoreText");
    auto score = AttributeManager::get<unsigned long>("ConnTest.Score");
    auto text = AttributeManager::get<std::string>("ConnTest.ScoreText");
    ASSERT_TRUE(score && text);
    // Connecting creates both attributes and converts the source's default value at once, so the
    // text reads "0" before any set.
    EXPECT_EQ(text->value, "0");
    score->set(std::numeric_limits<unsigned long>::max());
    EXPECT_EQ(text->value, "18446744073709551615");

    // A new text source empties a target that held text before.
    AttributeManager::get<std::string>("ConnTest.Shown")->set("stale");
    AttributeManager::connect<std::string, std::string>("ConnTest.Message", "ConnTest.Shown");
    // A fresh string source starts empty, and the connection copies that empty value over "stale".
    EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.Shown")->value, "");
}

TEST(AttributeConnection, EachSourceTypeConverts)
{
    AttributeManager::connect<int, std::string>("ConnTest.FPS", "ConnTest.FPSText");
    AttributeManager::connect<float, std::string>("ConnTest.Speed", "ConnTest.SpeedText");
    AttributeManager::connect<unsigned int, std::string, CustomAttributeConnection<unsigned int, std::string, PlusConverter>>(
        "ConnTest.Lives", "ConnTest.LivesText");
    AttributeManager::connect<unsigned int, std::string>("ConnTest.Multiplier", "ConnTest.MultiplierText");

    AttributeManager::get<int>("ConnTest.FPS")->set(-1);
    EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.FPSText")->value, "-1");
    struct SpeedCase {
        float speed;
        const char* text;
    };
    for (const SpeedCase& c : {SpeedCase{123.4567f, "123.457"}, {999999.5f, "1e+06"}, {0.00001f, "1e-05"}}) {
        AttributeManager::get<float>("ConnTest.Speed")->set(c.speed);
        EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.SpeedText")->value, c.text);
    }
    // LivesText reads "" because PlusConverter turns the default count of 0 into an empty string.
    EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.LivesText")->value, "");
    AttributeManager::get<unsigned int>("ConnTest.Lives")->set(5);
    EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.LivesText")->value, "+++++");
    AttributeManager::get<unsigned int>("ConnTest.Multiplier")->set(250);
    EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.MultiplierText")->value, "250");
}

TEST(AttributeConnection, SecondTargetAndRepeatedPairs)
{
    auto score = AttributeManager::get<unsigned long>("ConnTest.Points");
    score->set(7);
    TextWatcher first, second;
    auto firstText = AttributeManager::get<std::string>("ConnTest.PointsText");
    firstText->changed.connect(Signals::bind(&first, &TextWatcher::onChange));
    AttributeManager::connect<unsigned long, std::string>("ConnTest.Points", "ConnTest.PointsText");
    // The watcher is attached before the connection, so the initial fill reaches it once as "7".
    EXPECT_EQ(first.seen, (std::vector<std::string>{"7"}));

    // Connecting a second target announces the unchanged source to every observer.
    AttributeManager::connect<unsigned long, std::string>("ConnTest.Points", "ConnTest.FinalPointsText");
    EXPECT_EQ(first.seen, (std::vector<std::string>{"7", "7"}));

    // The same pair again, even with other types, changes nothing and notifies nobody.
    const auto signalSize = score->changed.size();
    AttributeManager::connect<unsigned long, std::string>("ConnTest.Points", "ConnTest.PointsText");
    AttributeManager::connect<unsigned int, std::string>("ConnTest.Points", "ConnTest.PointsText");
    // The signal's slot count is unchanged, so no second connection was added for the repeated
    // pair.
    EXPECT_EQ(score->changed.size(), signalSize);
    EXPECT_EQ(first.seen.size(), 2u);

    auto finalText = AttributeManager::get<std::string>("ConnTest.FinalPointsText");
    finalText->changed.connect(Signals::bind(&second, &TextWatcher::onChange));
    std::vector<std::string> order;
    score->set(8);
    // Setting the same value again still fires changed, so each watcher sees "8" twice.
    score->set(8); // the same value still reassigns and notifies
    EXPECT_EQ(first.seen, (std::vector<std::string>{"7", "7", "8", "8"}));
    EXPECT_EQ(second.seen, (std::vector<std::string>{"8", "8"}));
    // Disconnecting matters because the attributes outlive this test while the watchers are local;
    // a later set would otherwise reach destroyed objects.
    firstText->changed.disconnect(Signals::bind(&first, &TextWatcher::onChange));
    finalText->changed.disconnect(Signals::bind(&second, &TextWatcher::onChange));
}

TEST(AttributeConnection, RefusesLoopsAndNamesOfOtherTypes)
{
    AttributeManager::connect<std::string, std::string>("ConnTest.A", "ConnTest.B");
    AttributeManager::connect<std::string, std::string>("ConnTest.B", "ConnTest.C");
    // Creates an int attribute so that linking it to or from a string attribute hits the type
    // check.
    AttributeManager::get<int>("ConnTest.Number");

    struct Case {
        const char* source;
        const char* target;
        const char* message;
    };
    const Case cases[] = {
        {"ConnTest.A", "ConnTest.A", "cannot follow itself"},
        {"ConnTest.B", "ConnTest.A", "would close a cycle"},
        {"ConnTest.C", "ConnTest.A", "would close a cycle"},
        {"ConnTest.Number", "ConnTest.D", "another type"},
        {"ConnTest.D", "ConnTest.Number", "another type"},
    };
    // Unmutes the log channels so that the warnings reach the captured stdout.
    Kit::Utils::muteChannels(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        SettingsTest::CapturedStdout out;
        AttributeManager::connect<std::string, std::string>(c.source, c.target);
        EXPECT_NE(out.text().find("Warning: AttributeManager::connect:"), std::string::npos) << out.text();
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    }
    // The chain still works and setting its head ends.
    AttributeManager::get<std::string>("ConnTest.A")->set("go");
    // The refused connections left the A to B to C chain intact, so setting A ends with C holding
    // "go".
    EXPECT_EQ(AttributeManager::get<std::string>("ConnTest.C")->value, "go");
}

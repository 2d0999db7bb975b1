/*
 * Checks the log channels by capturing standard output. Each channel prefixes every line with its
 * padded label, a line continued across statements gets its prefix only once, muting silences
 * every channel but error, and numbers print in the classic format. Muting is shared state, so the
 * fixture unmutes before and after every test.
 */
#include "CapturedStdout.h"
#include "Kit/Utils/Log.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

using TestSupport::CapturedStdout;

class LogChannels : public ::testing::Test
{
protected:
    void SetUp() override { Kit::Utils::muteChannels(false); }
    void TearDown() override { Kit::Utils::muteChannels(false); }
};

} // namespace

TEST_F(LogChannels, EachChannelPrefixesEveryLine)
{
    struct Case {
        Kit::Utils::CoutLikeStream& channel;
        const char* prefix;
    };
    const Case cases[] = {
        {Kit::Utils::debug(), "Debug:   "},
        {Kit::Utils::message(), "Message: "},
        {Kit::Utils::warning(), "Warning: "},
        {Kit::Utils::error(), "Error:   "},
    };
    for (const Case& c : cases) {
        CapturedStdout out;
        // The embedded newline starts a new line, which gets the prefix again.
        c.channel << "first " << 42 << "\nsecond" << std::endl;
        EXPECT_EQ(out.text(), std::string(c.prefix) + "first 42\n" + c.prefix + "second\n");
    }
}

TEST_F(LogChannels, AnOpenLineGetsOnePrefixWhenContinued)
{
    CapturedStdout out;
    Kit::Utils::debug() << "Could not initialize glfw";
    // The first statement ends without endl and leaves the line open, so this one continues it
    // without a second prefix.
    Kit::Utils::debug() << " and more" << std::endl;
    EXPECT_EQ(out.text(), "Debug:   Could not initialize glfw and more\n");
}

TEST_F(LogChannels, MutingDropsAllButTheErrorChannel)
{
    CapturedStdout out;
    Kit::Utils::muteChannels(true);
    EXPECT_TRUE(Kit::Utils::debug().isMuted());
    Kit::Utils::debug() << "d" << std::endl;
    Kit::Utils::message() << "m" << std::endl;
    Kit::Utils::warning() << "w" << 1.5f << std::endl;
    Kit::Utils::error() << "e" << std::endl;
    EXPECT_EQ(out.text(), "Error:   e\n");

    Kit::Utils::muteChannels(false);
    Kit::Utils::warning() << "back" << std::endl;
    EXPECT_EQ(out.text(), "Error:   e\nWarning: back\n");
}

TEST_F(LogChannels, NumbersUseTheClassicFormat)
{
    CapturedStdout out;
    Kit::Utils::message() << 0.333333333f << ' ' << 1e6f << std::endl;
    // Six significant digits: 0.333333333f prints as 0.333333, and 1e6f switches to exponent form.
    EXPECT_EQ(out.text(), "Message: 0.333333 1e+06\n");
}

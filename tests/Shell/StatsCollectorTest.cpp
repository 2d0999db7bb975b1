/*
 * Checks StatsCollector, a process-wide store of integer counts, floating sums and text values
 * that toJSON writes as one JSON object. The expected strings show counts first, then sums, then
 * texts, each sorted by name. Each test calls reset first because the tables outlive a test.
 */
#include "StatsCollector.h"

#include <gtest/gtest.h>

#include <limits>

// The collector is process-wide; this is the only test that sees it before its first use.
TEST(StatsCollector, IsEmptyBeforeAnyUseAndAfterReset)
{
    EXPECT_EQ(StatsCollector::toJSON(), "{}");
    StatsCollector::reset();
    EXPECT_EQ(StatsCollector::toJSON(), "{}");
}

TEST(StatsCollector, CountsSumsAndTextsInTheirOrder)
{
    StatsCollector::reset();
    StatsCollector::set("Finished", 1);
    EXPECT_EQ(StatsCollector::toJSON(), R"({"Finished": "1"})");

    StatsCollector::count("a", 2);
    StatsCollector::count("a", 3);
    // Counts come before texts in the output, and 2 + 3 add up in place to 5.
    EXPECT_EQ(StatsCollector::toJSON(), R"({"a": 5,"Finished": "1"})");
    StatsCollector::count("a", -6);
    StatsCollector::add("time", 0.25);
    StatsCollector::add("time", 0.25);
    StatsCollector::count("B", 1);
    // A name may sit in more than one table; each is written.
    StatsCollector::set("a", std::string("text"));
    // Within a table, names sort by byte value, so B comes before a. The count a is 2 + 3 - 6 =
    // -1, and the sum time is 0.25 + 0.25 = 0.5.
    EXPECT_EQ(StatsCollector::toJSON(),
              R"({"B": 1,"a": -1,"time": 0.5,"Finished": "1","a": "text"})");

    StatsCollector::reset();
    EXPECT_EQ(StatsCollector::toJSON(), "{}");
}

TEST(StatsCollector, NumbersAsTextUseTheShortGeneralNotation)
{
    StatsCollector::reset();
    StatsCollector::set("half", 0.5);
    StatsCollector::set("million", 1000000.0);
    StatsCollector::set("third", 1.0 / 3.0);
    StatsCollector::set("neg", -42);
    EXPECT_EQ(StatsCollector::toJSON(),
              R"({"half": "0.5","million": "1e+06","neg": "-42","third": "0.333333"})");
    // Setting text under an existing name replaces its value in the same sorted place.
    StatsCollector::set("half", std::string("replaced"));
    EXPECT_EQ(StatsCollector::toJSON(),
              R"({"half": "replaced","million": "1e+06","neg": "-42","third": "0.333333"})");
}

TEST(StatsCollector, EscapesTextsAndWritesNonFiniteSumsAsNull)
{
    StatsCollector::reset();
    StatsCollector::set("say \"hi\"", std::string("C:\\path\nnext\ttab\x01"));
    StatsCollector::add("inf", std::numeric_limits<double>::infinity());
    StatsCollector::add("nan", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(StatsCollector::toJSON(),
              "{\"inf\": null,\"nan\": null,"
              "\"say \\\"hi\\\"\": \"C:\\\\path\\nnext\\ttab\\u0001\"}");
}

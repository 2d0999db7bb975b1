/*
 * Checks GPUProfiler, a scope object that times a named section on the processor and, through
 * timestamp queries, on the GPU, and gathers statistics per name in the static table
 * GPUProfiler::sData. The fixture installs a FakeTimeSource before each test and removes it
 * afterwards. use() opens a scope and moves both clocks while it is open, so each test fixes exact
 * durations. The tests then check the text from toString and printAndClear and the fields of the
 * table.
 */
#include "GPUProfiler.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace {

// GPU timestamps and processor clock that the test sets by hand.
class FakeTimeSource : public ProfilerTimeSource
{
public:
    unsigned createQuery() override
    {
        // Ids start at 1 and are never reused. live holds those not yet deleted, so a test can
        // check that clearAll deletes each one.
        live.insert(++last);
        return last;
    }
    void deleteQuery(unsigned query) override { live.erase(query); }
    void recordTimestamp(unsigned query) override { stamps[query] = gpuNow; }
    // One flag for all queries: while it is false, every result reads as not ready.
    bool resultAvailable(unsigned) override { return ready; }
    std::uint64_t timestamp(unsigned query) override { return stamps[query]; }
    std::int64_t processorClock() override { return cpuNow; }

    std::set<unsigned> live;
    std::map<unsigned, std::uint64_t> stamps;
    unsigned last = 0;
    std::uint64_t gpuNow = 0;
    std::int64_t cpuNow = 0;
    bool ready = true;
};

class GPUProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = std::make_shared<FakeTimeSource>();
        GPUProfiler::setTimeSource(source);
    }
    void TearDown() override { GPUProfiler::setTimeSource(nullptr); }

    // One use of the scope lasting gpuMs on the GPU and cpuMs on the processor.
    void use(const std::string& name, double gpuMs, double cpuMs)
    {
        GPUProfiler scope(name);
        // The GPU clock counts nanoseconds (ms * 1e6) and the processor clock microseconds (ms *
        // 1e3); both move while the scope is still open.
        source->gpuNow += static_cast<std::uint64_t>(gpuMs * 1e6);
        source->cpuNow += static_cast<std::int64_t>(cpuMs * 1e3);
    }

    std::shared_ptr<FakeTimeSource> source;
};

// Expected for Game used at 2, 4 and 0 ms GPU and 1 ms CPU. The two GPU samples have mean 3,
// deviation 1 and range 2 to 4, and the name is right-aligned in 20 columns.
const std::string GAME_LINE =
    "                Game: GPU: \t   3.000ms (\xc2\xb1    1.000ms, [   2.000 ~    4.000]ms)\t"
    " CPU:    1.000ms (\xc2\xb1    0.000ms, [   1.000 ~    1.000]ms)\n";

} // namespace

TEST_F(GPUProfilerTest, EmptyTableGivesTheHeadingAndAnEmptyLine)
{
    EXPECT_EQ(GPUProfiler::toString(), "Profile:\n\n");
}

TEST_F(GPUProfilerTest, ReportLineShowsMeanDeviationAndRange)
{
    // The GPU time of a use is read at the next use of the name: three uses
    // give two GPU samples (2 and 4 ms) and three processor samples of 1 ms.
    use("Game", 2, 1);
    use("Game", 4, 1);
    use("Game", 0, 1);
    EXPECT_EQ(GPUProfiler::sData.at("Game").gpuCount, 2);
    EXPECT_EQ(GPUProfiler::toString(), "Profile:\n" + GAME_LINE + "\n");
}

TEST_F(GPUProfilerTest, ATimerWithoutSamplesShowsNoFigures)
{
    // The first use has no GPU sample yet; a scope still open has no
    // processor sample.
    use("Sky", 1, 2);
    EXPECT_EQ(GPUProfiler::toString(),
              "Profile:\n                 Sky: GPU: \tno samples\t"
              " CPU:    2.000ms (\xc2\xb1    0.000ms, [   2.000 ~    2.000]ms)\n\n");
    GPUProfiler::clearAll();
    GPUProfiler open("Open");
    EXPECT_EQ(GPUProfiler::toString(), "Profile:\n                Open: GPU: \tno samples\t CPU: no samples\n\n");
}

TEST_F(GPUProfilerTest, LongNamesAreWrittenWholeAndTinySamplesCountAsZero)
{
    // 0.0005 ms times 1e3 is 0.5 microseconds, which the cast truncates to 0, so cpuMin is exactly
    // 0. The 24-letter name is longer than the 20-column field, so it is written whole.
    use("AVeryLongScopeNameIndeed", 0, 0.0005);
    const std::string report = GPUProfiler::toString();
    EXPECT_NE(report.find("\nAVeryLongScopeNameIndeed: GPU: \t"), std::string::npos) << report;
    EXPECT_EQ(GPUProfiler::sData.at("AVeryLongScopeNameIndeed").cpuMin, 0.0);
}

TEST_F(GPUProfilerTest, LargestGpuMeanComesFirst)
{
    // Two rounds give each name one GPU sample, so the order depends only on the means 7, 5 and 1.
    for (int i = 0; i < 2; ++i) {
        use("Five", 5, 0);
        use("Seven", 7, 0);
        use("Alpha", 1, 0);
    }
    const std::string report = GPUProfiler::toString();
    const auto seven = report.find("Seven:");
    const auto five = report.find("Five:");
    const auto alpha = report.find("Alpha:");
    EXPECT_LT(seven, five);
    EXPECT_LT(five, alpha);
}

TEST_F(GPUProfilerTest, GpuIntervalsBeyondThirtyTwoBitsAreKept)
{
    use("Long", 3000, 0); // 3 s = 3e9 ns, more than 2^31
    { GPUProfiler read("Long"); }
    EXPECT_DOUBLE_EQ(GPUProfiler::sData.at("Long").gpuMax, 3000.0);
}

TEST_F(GPUProfilerTest, ResultsNotReadyAreSkippedWithoutWaiting)
{
    use("Busy", 5, 0);
    source->ready = false;
    use("Busy", 5, 0);
    // While ready is false, the second use takes no GPU sample from the first, so none is counted.
    EXPECT_EQ(GPUProfiler::sData.at("Busy").gpuCount, 0);
}

TEST_F(GPUProfilerTest, PrintingKeepsTheTableAndTheStreamFormat)
{
    use("Game", 2, 1);
    std::ostringstream captured;
    auto* old = std::cout.rdbuf(captured.rdbuf());
    // Flags and precision are saved after the redirect, so a format change that printAndClear
    // leaves behind would show in the comparisons below.
    const auto flags = std::cout.flags();
    const auto precision = std::cout.precision();
    GPUProfiler::printAndClear();
    const std::string first = captured.str();
    GPUProfiler::printAndClear();
    std::cout << 0.5;
    std::cout.rdbuf(old);
    EXPECT_EQ(std::cout.flags(), flags);
    EXPECT_EQ(std::cout.precision(), precision);
    EXPECT_EQ(first, GPUProfiler::toString());
    // Both calls write the same text because printing keeps the table, and the 0.5 written
    // afterwards shows that the stream's format was put back.
    EXPECT_EQ(captured.str(), first + first + "0.5");
}

TEST_F(GPUProfilerTest, ClosingAScopeAfterClearAllReportsCorruption)
{
    std::ostringstream captured;
    auto* old = std::cout.rdbuf(captured.rdbuf());
    {
        GPUProfiler scope("Bloom");
        // clearAll drops Bloom's entry while its scope is open. The destructor then finds no
        // entry, prints the corruption line and does not recreate the entry.
        GPUProfiler::clearAll();
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "Profiler 'Bloom' got corrupted!\n");
    EXPECT_TRUE(GPUProfiler::sData.empty());
}

TEST_F(GPUProfilerTest, QueriesGoWithTheirEntries)
{
    use("A", 1, 1);
    use("B", 1, 1);
    use("A", 1, 1);
    // Four ids for two names: each name holds two queries, and A's second use reuses its pair.
    EXPECT_EQ(source->live.size(), 4u);
    GPUProfiler::clearAll();
    EXPECT_TRUE(source->live.empty());
}

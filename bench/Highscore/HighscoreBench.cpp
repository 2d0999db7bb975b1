#include "Highscore/HighscoreCheck.h"
#include "Highscore/LocalHighscore.h"
#include "Highscore/SubmissionForm.h"
#include "Kit/Utils/Log.h"

#include "TempHome.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<HighscoreRecord> fullTable()
{
    std::vector<HighscoreRecord> records;
    for (int i = 0; i < 16; ++i)
        records.push_back({"PLAYER" + std::to_string(i % 10), 100 + i, 1000000 - 997 * i});
    return records;
}

// A table of 16 in a fresh per-user folder, its file written once.
LocalHighscore* filledTable()
{
    Kit::Utils::muteChannels(true); // no path line on the debug channel, as the game without "-debug"
    LocalHighscore::destroy();
    LocalHighscore* table = LocalHighscore::Instance();
    table->initialize(".highscore", 16);
    for (const HighscoreRecord& record : fullTable())
        table->addHighscore(record);
    return table;
}

} // namespace

// The check line of a full table, computed at every save and load.
static void CheckLineOfAFullTable(benchmark::State& state)
{
    const auto records = fullTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(HighscoreCheck::of(records));
}
BENCHMARK(CheckLineOfAFullTable);

// Saving after a taken score runs on the main thread when the name is confirmed:
// a new file, flushed to the disk, renamed over the old one.
static void SaveAFullTable(benchmark::State& state)
{
    TestSupport::TempHome home("toruna-bench");
    LocalHighscore* table = filledTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(table->exportTo(".highscore"));
    LocalHighscore::destroy();
}
BENCHMARK(SaveAFullTable)->Unit(benchmark::kMicrosecond);

// Reading the table when the game state is made.
static void LoadAFullTable(benchmark::State& state)
{
    TestSupport::TempHome home("toruna-bench");
    filledTable();
    for (auto _ : state) {
        LocalHighscore::destroy();
        LocalHighscore::Instance()->initialize(".highscore", 16);
        benchmark::DoNotOptimize(LocalHighscore::Instance()->records().size());
    }
    LocalHighscore::destroy();
}
BENCHMARK(LoadAFullTable)->Unit(benchmark::kMicrosecond);

// The submission's form with a profiler report and statistics of typical size,
// built on the main thread before the worker starts.
static void SubmissionFormBody(benchmark::State& state)
{
    HighscoreSubmission run;
    run.name = "PLAYER1";
    run.score = 123456;
    run.seconds = 321.5f;
    run.password = "abcdef";
    for (int i = 0; i < 40; ++i)
        run.profile += "Game-Entities" + std::to_string(i) + ": GPU 0.512 ms CPU 0.301 ms (calls 6000)\n";
    run.statistics.push_back('{'); // an assignment of "{" draws a false warning from GCC 12 at -O2
    for (int i = 0; i < 60; ++i)
        run.statistics += "\"Stat" + std::to_string(i) + "\": " + std::to_string(i * 3.5) + ",";
    run.statistics += "\"Finished\": \"1\"}";
    for (auto _ : state)
        benchmark::DoNotOptimize(SubmissionForm::body(run));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(run.profile.size() + run.statistics.size()));
}
BENCHMARK(SubmissionFormBody);

#include "Kit/Utils/Log.h"

#include <benchmark/benchmark.h>

// Cost of a log line on a muted channel: the game logs freely on the debug
// channel, which is muted unless it runs with "-debug".
static void BM_MutedDebugLine(benchmark::State& state)
{
    Kit::Utils::muteChannels(true);
    for (auto _ : state)
        Kit::Utils::debug() << "frame " << 42 << " took " << 16.6f << " ms" << std::endl;
}
BENCHMARK(BM_MutedDebugLine);

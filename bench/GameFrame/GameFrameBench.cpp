// The whole frame of the game at 640 x 480 with the default settings, on
// whatever OpenGL the machine has (Mesa's software renderer without a GPU):
// a minute of play (1800 frames of 1/30 s) under the autopilot on the
// generated course, every demo run followed by the next, drawn through the
// game's chain of passes with the HUD. Reports frames per second (each frame
// waits for its drawing, as the buffer swap would) and each pass's share of
// the frame.
//
// The shares come from the passes' own profiler scopes: on every fourth frame
// the profiler's clock waits for the drawing at the start and at the end of
// each scope (glFinish), so a scope's time is what its pass costs, drawing
// included. Those frames are left out of the frame rate.
//
// A loaded machine stretches the frame rate but hardly the processor time: the
// counters cpu_ms (all threads, per frame) and main_thread_ms say what a frame
// costs, and TORUNA_BENCH_CPU=1 gives the passes' times in processor time of
// all threads instead of wall time.
//
// TORUNA_BENCH_PICTURES=<folder> saves what the window shows at a few fixed
// frames (frame-<n>.png), to compare the look before and after a change. The
// run starts alike each time, but the particles' wall-clock pace lets it drift
// apart: compare what the pictures look like, not their pixels. Those frames
// are left out of the figures.
//
// Needs a display; without one the benchmark starts itself again under
// xvfb-run. Runs from the data folder (./bench.sh does that) or finds the
// build's data folder itself.
#include "AssembledGame.h"
#include "BenchWindow.h"

#include "Combo/ComboHookup.h"
#include "GPUProfiler.h"
#include "Kit/Kit.h"
#include "Kit/Utils/Log.h"
#include "ProfilerTimeSource.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/ParticleHookup.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"

#include <GLFW/glfw3.h>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kFrames = 60 * 30;
constexpr int kProfileEvery = 4;

// TORUNA_BENCH_FRAMES shortens the run for a quick look; TORUNA_BENCH_VERBOSE
// reports the progress every hundred frames.
int frameCount()
{
    const char* frames = std::getenv("TORUNA_BENCH_FRAMES");
    const int n = frames ? std::atoi(frames) : 0;
    return n >= kProfileEvery ? n : kFrames;
}

double processorMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// The frames whose pictures TORUNA_BENCH_PICTURES asks for.
bool pictureFrame(int frame)
{
    for (int shown : {30, 150, 450, 900, 1500})
        if (frame == shown)
            return true;
    return false;
}

void savePicture(const std::string& folder, int frame)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> bytes(std::size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &bytes[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            image.setPixel(x, kHeight - 1 - y, qRgb(p[0], p[1], p[2]));
        }
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString(folder + "/frame-" + std::to_string(frame) + ".png"), "PNG");
}

// The passes' profiler scopes in chain order; "Text" is the GUI pass.
const char* const kPassScopes[] = {"Game",  "Reflections", "HueTurn",    "MotionBlur", "Bloom", "LensFlare",
                                   "Sepia", "AfterImage",  "Tonemap",    "Text",       "FXAA",  "Screen"};

// The profiler's clock: wall time after glFinish while measuring, nothing
// (no result) otherwise.
class FinishingTimeSource : public ProfilerTimeSource
{
public:
    bool measuring = false;
    // Processor time of the whole process (every rasteriser thread) instead
    // of wall time: what a pass costs whatever else the machine runs.
    bool processorTime = false;

    unsigned createQuery() override
    {
        mTimes.push_back({0, false});
        return static_cast<unsigned>(mTimes.size() - 1);
    }
    void deleteQuery(unsigned) override {}
    void recordTimestamp(unsigned query) override
    {
        Time& time = mTimes[query];
        time.valid = measuring;
        if (!measuring)
            return;
        glFinish();
        if (processorTime) {
            time.nanoseconds = std::uint64_t(processorMs(CLOCK_PROCESS_CPUTIME_ID) * 1e6);
            return;
        }
        time.nanoseconds = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
    bool resultAvailable(unsigned query) override { return query < mTimes.size() && mTimes[query].valid; }
    std::uint64_t timestamp(unsigned query) override { return mTimes[query].nanoseconds; }
    std::int64_t processorClock() override { return static_cast<std::int64_t>(std::clock()); }

private:
    struct Time {
        std::uint64_t nanoseconds;
        bool valid;
    };
    std::vector<Time> mTimes;
};

void BM_GameFrame(benchmark::State& state)
{
    Kit::Utils::debug().mute();
    auto clock = std::make_shared<FinishingTimeSource>();
    clock->processorTime = std::getenv("TORUNA_BENCH_CPU") != nullptr;
    for (auto _ : state) {
        AssembledGame game(11);
        game.startRun(true);
        GPUProfiler::setTimeSource(clock);
        std::vector<double> frames;
        int profiled = 0;
        double profiledMs = 0.0;
        const int count = frameCount();
        const bool verbose = std::getenv("TORUNA_BENCH_VERBOSE") != nullptr;
        const char* pictures = std::getenv("TORUNA_BENCH_PICTURES");
        const auto begin = std::chrono::steady_clock::now();
        const double processStart = processorMs(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = processorMs(CLOCK_THREAD_CPUTIME_ID);
        for (int i = 0; i < count; ++i) {
            if (verbose && i % 100 == 0)
                std::fprintf(stderr, "frame %d after %.1f s\n", i,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            game.startDemoIfOver();
            clock->measuring = i % kProfileEvery == kProfileEvery - 1;
            const auto start = std::chrono::steady_clock::now();
            game.manager->update(kFrameSeconds);
            glFinish();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (verbose && ms > 500.0)
                std::fprintf(stderr, "frame %d took %.0f ms%s\n", i, ms, clock->measuring ? " (profiled)" : "");
            if (pictures && pictureFrame(i)) {
                savePicture(pictures, i);
            } else if (clock->measuring) {
                ++profiled;
                profiledMs += ms;
            } else {
                frames.push_back(ms);
            }
        }
        clock->measuring = false;
        // Processor time per frame, over every frame of the run: of all threads
        // (the rasteriser's included), and of this one, which feeds the driver.
        // Unlike the frame rate these hardly depend on what else the machine runs.
        state.counters["cpu_ms"] = (processorMs(CLOCK_PROCESS_CPUTIME_ID) - processStart) / count;
        state.counters["main_thread_ms"] = (processorMs(CLOCK_THREAD_CPUTIME_ID) - threadStart) / count;

        double total = 0.0;
        for (double ms : frames)
            total += ms;
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const double mean = total / double(frames.size());
        state.counters["fps"] = 1000.0 / mean;
        state.counters["frame_ms"] = mean;
        state.counters["p95_ms"] = sorted[sorted.size() * 95 / 100];
        state.counters["worst_ms"] = sorted.back();
        state.counters["demo_runs"] = game.runs;

        // Each pass's time per profiled frame and its share of that frame.
        const double frameMs = profiledMs / profiled;
        std::printf("\n%-12s %9s %7s\n", "pass", "ms/frame", "share");
        double passes = 0.0;
        for (const char* scope : kPassScopes) {
            const auto found = GPUProfiler::sData.find(scope);
            const double ms = found == GPUProfiler::sData.end() ? 0.0 : found->second.gpuSum / profiled;
            passes += ms;
            std::printf("%-12s %9.2f %6.1f%%\n", scope, ms, 100.0 * ms / frameMs);
            state.counters[std::string("share_") + scope] = ms / frameMs;
        }
        std::printf("%-12s %9.2f %6.1f%%\n", "rest", frameMs - passes, 100.0 * (frameMs - passes) / frameMs);
        std::printf("%-12s %9.2f (profiled frames, each pass waited for)\n\n", "frame", frameMs);
        state.counters["share_rest"] = (frameMs - passes) / frameMs;
        if (verbose) {
            // Every scope, the passes' inner ones too (those overlap their pass).
            for (const auto& [scope, data] : GPUProfiler::sData)
                std::printf("  %-22s %9.2f ms/frame, worst %.2f ms\n", scope.c_str(), data.gpuSum / profiled,
                            data.gpuMax);
        }
        GPUProfiler::setTimeSource(nullptr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchWindow::ensureDisplay(argc, argv);
    // No sound device is needed: OpenAL's null backend unless the caller chose one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    GLFWwindow* window = BenchWindow::open("bench_gameframe", kWidth, kHeight, "Shader/ToScreen.fsh", TORUNA_DATA_DIR);
    if (!window)
        return 0;
    if (!Kit::init())
        return 1;
    registerSettingsTable();
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", kWidth);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", kHeight);
    Settings<int>::the()->set("PLAYER_Controller", 0);
    ComboHookup::install();
    ParticleHookup::install();
    auto pool = std::make_unique<FullscreenTexturePool>();
    pool->create();

    benchmark::RegisterBenchmark("GameFrame/640x480", BM_GameFrame)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pool.reset();
    Kit::releaseCachedObjects();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

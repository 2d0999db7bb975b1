// One frame of the game-scene renderer at 640 x 480 for a fixed scene (the
// start section and two generated chunks of six-lane track with their
// entities, the ship, the colour containers): "Frame" waits for the picture
// (glFinish), so its real time is what a frame costs on this OpenGL (Mesa's
// software renderer without a GPU); "Submission" does not wait, and its
// processor time is what the renderer itself spends issuing the frame.
//
// Needs a display; without one the benchmark starts itself again under
// xvfb-run. Runs from the data folder (./bench.sh does that) or finds the
// build's data folder itself.
#include "Kit/Kit.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/RendererGame.h"
#include "Renderer/TextureSet.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "World/Chunk.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <GLFW/glfw3.h>
#include "BenchWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

std::shared_ptr<SceneGame> gScene;
std::unique_ptr<RendererGame> gRenderer;

void placeShip()
{
    Track* track = gScene->mChunks.back()->getTracks().front();
    gScene->mPlayer->mLane = track->getLanes().at(track->getLanes().size() / 2);
    gScene->mPlayer->mDelta = 0.1f;
    gScene->mPlayer->updatePosition();
}

void benchmarkFrame(benchmark::State& state)
{
    auto set = std::make_shared<TextureSet>();
    for (auto _ : state) {
        gRenderer->render(set, 0.016f);
        glFinish();
    }
    state.SetLabel("640 x 480, waits for the picture");
}

void benchmarkSubmission(benchmark::State& state)
{
    auto set = std::make_shared<TextureSet>();
    glFinish();
    for (auto _ : state) {
        gRenderer->render(set, 0.016f);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.SetLabel("processor time of issuing one frame");
}

} // namespace

int main(int argc, char** argv)
{
    BenchWindow::ensureDisplay(argc, argv);
    GLFWwindow* window = BenchWindow::open("bench_renderer_game", 640, 480, "Shader/Lane.vsh", TORUNA_DATA_DIR);
    if (!window)
        return 0;
    if (!Kit::init())
        return 1;
    registerSettingsTable();
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", 640);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", 480);
    {
        FullscreenTexturePool pool;
        pool.create();
        gScene = SceneGame::create(20);
        gScene->init();
        gScene->createChunk();
        placeShip();
        gRenderer = std::make_unique<RendererGame>();
        gRenderer->setScene(gScene);

        benchmark::RegisterBenchmark("RendererGame/Frame", benchmarkFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("RendererGame/Submission", benchmarkSubmission)->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gRenderer.reset();
        gScene.reset();
        Kit::releaseCachedObjects();
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

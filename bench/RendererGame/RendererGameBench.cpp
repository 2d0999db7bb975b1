// One frame of the game-scene renderer at 640 x 480 for a fixed scene (the
// start section and two generated chunks of six-lane track with their
// entities, the ship, the colour containers): "Frame" waits for the picture
// (glFinish), so its real time is what a frame costs on this OpenGL (Mesa's
// software renderer without a GPU); "Submission" does not wait, and its
// processor time is what the calling thread spends issuing the frame. On the
// software renderer that thread also shades the vertices and sets up the
// triangles of every draw (most of it for the lane strips in view); run with
// GALLIUM_NOOP=1 (Mesa's driver that draws nothing) to see the renderer's and
// the OpenGL front end's own share alone.
// "Entities" issues the world objects alone for a field of gems, blockers and
// rocks in view, a part of them in the level-of-detail cross-fades.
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
#include "Kit/Resource/NameManager.h"
#include "World/Chunk.h"
#include "World/Entity.h"
#include "World/EntityType.h"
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

// Objects ahead of the ship: rows of gems and blockers over the lanes and
// rocks to the sides at distances that take all their levels of detail.
std::vector<std::unique_ptr<Entity>> placeField()
{
    std::vector<std::unique_ptr<Entity>> field;
    const glm::mat4 ship = gScene->mPlayer->getPositionMatrix();
    const auto place = [&](const char* name, float ahead, float up, float right, float scale) {
        EntityType* type = Kit::Resource::NameManager<EntityType>::the()->query(name).get();
        if (!type)
            return;
        glm::mat4 frame = ship;
        frame[3] += -ahead * ship[2] + up * ship[1] + right * ship[0];
        auto entity = std::make_unique<Entity>(type, frame);
        entity->setScale(glm::vec3(scale));
        entity->setRotationSpeed(30.0f);
        entity->setRotationAxis(glm::vec3(0.2f, 1.0f, 0.1f));
        gScene->mFreeEntities.push_back(entity.get());
        field.push_back(std::move(entity));
    };
    const char* gems[6] = {"ItemRed", "ItemOrange", "ItemYellow", "ItemGreen", "ItemBlue", "ItemPurple"};
    for (int row = 0; row < 25; ++row)
        for (int lane = 0; lane < 6; ++lane)
            place(row % 5 == 4 ? "Blocker" : gems[lane], 8.0f + 12.0f * row, 0.0f, -5.0f + 2.0f * lane, 1.0f);
    for (int k = 0; k < 40; ++k)
        place(k % 7 == 6 ? "BackgroundStargate" : "BackgroundAsteroid1", 20.0f + 9.0f * k, 10.0f + (k % 3) * 6.0f,
              (k % 2 ? -1.0f : 1.0f) * (25.0f + k), 1.0f);
    return field;
}

void benchmarkEntities(benchmark::State& state)
{
    auto set = std::make_shared<TextureSet>();
    std::vector<std::unique_ptr<Entity>> field = placeField();
    gRenderer->render(set, 0.016f);
    glFinish();
    for (auto _ : state) {
        gRenderer->renderEntities(0.016f);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    for (const auto& entity : field)
        std::erase(gScene->mFreeEntities, entity.get());
    state.counters["objects"] = static_cast<double>(field.size());
    state.SetLabel("processor time of issuing the objects");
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
        benchmark::RegisterBenchmark("RendererGame/Entities", benchmarkEntities)->Unit(benchmark::kMillisecond);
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

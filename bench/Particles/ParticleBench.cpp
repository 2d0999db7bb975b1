// Milliseconds per frame for the game's eight GPU particle systems filled to
// their capacity of 10000 particles each, at 640 x 480: every system draws
// its particles additively as sprites and then takes its transform-feedback
// step, as the particle pass does once per frame; the iteration waits for the
// card (glFinish). Also one system alone.
//
// Needs a display; without one the benchmark starts itself again under
// xvfb-run. Runs from the data folder (./bench.sh does that) or finds the
// build's data folder itself.
#include "Kit/Kit.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/ParticleSystem.h"
#include "Settings/Settings.h"

#include <GLFW/glfw3.h>
#include "BenchWindow.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCapacity = 10000;

void benchmarkSystems(benchmark::State& state, int systemCount)
{
    ParticleSystem::init();
    ParticleSystem::rendererIsReady = true;
    ParticleSystem::proj->setValue(glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 500.0f));
    ParticleSystem::view->setValue(glm::lookAt(glm::vec3(0.0f, 2.0f, 12.0f), glm::vec3(0.0f), glm::vec3(0, 1, 0)));
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    for (int i = 0; i < systemCount; ++i) {
        systems.push_back(std::make_unique<ParticleSystem>(kCapacity));
        // Long-lived bursts spread over the view, so every step keeps them all.
        systems.back()->emitExplosion(kCapacity, glm::vec3(float(i % 4) * 3.0f - 4.5f, float(i / 4) * 2.0f, 0.0f),
                                      1.5f, 0.15f, 1.0e6f, 0.0f, glm::vec3(0.0f));
    }
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    for (auto& system : systems) // the first batch reaches the step buffers
        system->render(0.016f);
    glFinish();
    for (auto _ : state) {
        for (auto& system : systems)
            system->render(0.016f);
        glFinish();
    }
    int live = 0;
    for (auto& system : systems) {
        system->refreshLiveCount();
        live += std::max(system->getLiveCount(), 0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    state.counters["particles"] = double(live);
    state.SetLabel(std::to_string(systemCount) + " x 10000 particles, 640x480");
}

} // namespace

int main(int argc, char** argv)
{
    BenchWindow::ensureDisplay(argc, argv);
    GLFWwindow* window = BenchWindow::open("bench_particles", kWidth, kHeight, "Shader/ParticleSystem/ParticleRendering.fsh", TORUNA_DATA_DIR);
    if (!window)
        return 0;
    if (!Kit::init())
        return 1;
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", kWidth);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", kHeight);
    auto pool = std::make_unique<FullscreenTexturePool>();
    pool->create();

    benchmark::RegisterBenchmark("ParticleFrame/systems", [](benchmark::State& s) { benchmarkSystems(s, int(s.range(0))); })
        ->Arg(1)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ParticleSystem::release();
    pool.reset();
    Kit::releaseCachedObjects();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

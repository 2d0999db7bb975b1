// Milliseconds per full-screen pass at 640 x 480 and 1280 x 720 on whatever
// OpenGL the machine has (Mesa's software renderer without a GPU): the post
// chain is paid every frame, so these figures bound the frame rate. Each
// iteration draws the pass once and waits for it (glFinish). The motion-blur,
// bloom, after-image and tone-mapping passes also run together as one chain,
// in the game's order, wired like the render path wires them. The lens flare
// (sun in view, two engine flares), the reflections (a reflective floor under
// half of the frame, the game's default quality and step settings) and the GUI
// pass (a few flat widgets) are timed alone like those four. Also the sky
// loader's six face reads and cube-map build at the default quality.
//
// Needs a display; without one the benchmark starts itself again under
// xvfb-run. Runs from the data folder (./bench.sh does that) or finds the
// build's data folder itself.
#include "Kit/Kit.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/Scene/Camera.h"
#include "Renderer/FullscreenTexturePool.h"
#include "Renderer/RendererAfterImage.h"
#include "Renderer/RendererBloom.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiObject.h"
#include "Renderer/RendererFXAA.h"
#include "Renderer/RendererGui.h"
#include "Renderer/RendererLensFlare.h"
#include "Renderer/RendererHueTurn.h"
#include "Renderer/RendererMotionBlur.h"
#include "Renderer/RendererReflections.h"
#include "Renderer/RendererScreen.h"
#include "Renderer/RendererSepia.h"
#include "Renderer/RendererTonemap.h"
#include "Renderer/SkyLoader.h"
#include "Renderer/TextureSet.h"
#include "Scene/Scene.h"
#include "Settings/Settings.h"

#include <GLFW/glfw3.h>
#include "BenchWindow.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Size {
    int width;
    int height;
};
const Size kSizes[] = {{640, 480}, {1280, 720}};

std::unique_ptr<FullscreenTexturePool> gPool;

// A frame-like picture: smooth gradients with hard slanted edges, so FXAA has
// edges to work on as in a real frame.
void fillScene(const Size& size)
{
    std::vector<glm::vec4> pixels(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const bool stripe = int(float(x) * 0.8f + float(y)) / 40 % 2 == 0;
            pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] =
                stripe ? glm::vec4(float(x) / float(size.width), float(y) / float(size.height), 0.3f, 1.0f)
                       : glm::vec4(0.05f, 0.05f, 0.1f, 1.0f);
        }
    auto scene = TextureSet::Registry::the()->query("DeferredTexture2");
    scene->bind();
    glTexSubImage2D(scene->getTarget(), 0, 0, 0, size.width, size.height, GL_RGBA, GL_FLOAT, pixels.data());
    // A velocity field like a forward flight: motion away from the centre.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] =
                glm::vec4((float(x) / float(size.width) - 0.5f) * 0.05f,
                          (float(y) / float(size.height) - 0.5f) * 0.05f, 0.0f, 1.0f);
    auto velocity = TextureSet::Registry::the()->query("DeferredTexture4");
    velocity->bind();
    glTexSubImage2D(velocity->getTarget(), 0, 0, 0, size.width, size.height, GL_RGBA, GL_FLOAT, pixels.data());
    // A reflective floor facing up under the lower half, receding towards the
    // middle; nothing (the sky) above it.
    std::vector<std::uint32_t> depth(pixels.size(), 0xffffff00u);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(size.width) + std::size_t(x);
            const bool floor = y < size.height / 2;
            pixels[i] = floor ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : glm::vec4(0.0f);
            if (floor)
                depth[i] = std::uint32_t((0.97 + 0.029 * double(y) / (size.height / 2)) * 16777215.0) << 8;
        }
    auto normals = TextureSet::Registry::the()->query("DeferredTexture0");
    normals->bind();
    glTexSubImage2D(normals->getTarget(), 0, 0, 0, size.width, size.height, GL_RGBA, GL_FLOAT, pixels.data());
    auto depthBuffer = TextureSet::Registry::the()->query("DepthBuffer");
    depthBuffer->bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width, size.height, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                    depth.data());
}

// A scene that is only a camera with the frame's viewport.
class CameraScene : public Scene
{
public:
    explicit CameraScene(const Size& size) : mCamera(std::make_shared<Kit::Scene::Camera>())
    {
        mCamera->setViewport(size.width, size.height);
    }
    std::shared_ptr<Kit::Scene::Camera> getCamera() override { return mCamera; }

private:
    std::shared_ptr<Kit::Scene::Camera> mCamera;
};

void useSize(const Size& size)
{
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", unsigned(size.width));
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", unsigned(size.height));
    Settings<bool>::the()->set("GFX_Reflections", true);
    Settings<int>::the()->set("GFX_ReflectionQuality", 1);
    Settings<int>::the()->set("GFX_ReflectionsStepSize", 4);
    Settings<int>::the()->set("GFX_ReflectionsStepLimit", 50);
    gPool->resize();
    fillScene(size);
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

template <typename Pass>
void benchmarkPass(benchmark::State& state, Size size)
{
    useSize(size);
    Pass pass;
    auto set = std::make_shared<TextureSet>();
    set->mTextures[TextureSet::eColor] = TextureSet::Registry::the()->query("DeferredTexture2");
    const auto input = set->mTextures[TextureSet::eColor];
    pass.render(set, 0.016f); // first use compiles and uploads
    glFinish();
    for (auto _ : state) {
        set->mTextures[TextureSet::eColor] = input;
        pass.render(set, 0.016f);
        glFinish();
    }
    state.counters["pixels"] = double(size.width) * size.height;
}

// The four passes as the game sets them up, on a set filled like the scene's.
struct PostPasses {
    explicit PostPasses(const Size& size) : scene(std::make_shared<CameraScene>(size))
    {
        lensFlare.setScene(scene);
        lensFlare.setSunPosition({0.2f, 0.1f, -1.0f});
        lensFlare.setExtraFlarePositions({{-0.3f, -0.4f}, {0.3f, -0.4f}});
        lensFlare.setExtraFlareProportion({0.5f, 0.5f});
        reflections.setScene(scene);
        auto screen = std::make_shared<GUI::GuiMenuScreen>();
        for (float x : {0.05f, 0.4f, 0.75f}) {
            auto widget = std::make_shared<GUI::GuiObject>("Bench");
            widget->mClientRect = {x, 0.05f, 0.2f, 0.1f};
            widget->mDrawBackground = true;
            screen->attachGuiElement(widget);
        }
        gui.setMenuScreen(screen);
        motionBlur.setScene(scene);
        bloom.setScene(scene);
        bloom.setThreshold(0.8f);
        bloom.setWidth(35.0f);
        afterImage.setIntensity(0.5f);
        tonemap.setScene(scene);
    }
    std::shared_ptr<CameraScene> scene;
    RendererMotionBlur motionBlur;
    RendererBloom bloom;
    RendererAfterImage afterImage;
    RendererTonemap tonemap;
    RendererLensFlare lensFlare;
    RendererReflections reflections;
    RendererGui gui;
};

std::shared_ptr<TextureSet> sceneLikeSet()
{
    auto set = std::make_shared<TextureSet>();
    auto registry = TextureSet::Registry::the();
    set->mTextures[TextureSet::eColor] = registry->query("DeferredTexture2");
    set->mTextures[TextureSet::eDepth] = registry->query("DepthBuffer");
    set->mTextures[TextureSet::eNormal] = registry->query("DeferredTexture0");
    set->mTextures[TextureSet::eVelocity] = registry->query("DeferredTexture4");
    return set;
}

// One of the four passes alone (chosen by the member), wired on the scene's set.
void benchmarkPostPass(benchmark::State& state, Size size, Renderer& (*which)(PostPasses&))
{
    useSize(size);
    PostPasses passes(size);
    Renderer& pass = which(passes);
    auto set = sceneLikeSet();
    const auto slots = set->mTextures;
    pass.updateTextures(set);
    pass.render(set, 0.016f); // first use compiles and uploads
    glFinish();
    for (auto _ : state) {
        set->mTextures = slots;
        pass.render(set, 0.016f);
        glFinish();
    }
    state.counters["pixels"] = double(size.width) * size.height;
}

// Motion blur, bloom, after image and tone mapping in a row, as in a frame.
void benchmarkPostChain(benchmark::State& state, Size size)
{
    useSize(size);
    PostPasses passes(size);
    Renderer* const chain[] = {&passes.motionBlur, &passes.bloom, &passes.afterImage, &passes.tonemap};
    auto set = sceneLikeSet();
    const auto slots = set->mTextures;
    for (Renderer* pass : chain) { // the render path's wiring: each pass wired, then drawn
        pass->updateTextures(set);
        pass->render(set, 0.016f);
    }
    glFinish();
    for (auto _ : state) {
        set->mTextures = slots;
        set->resetCursor();
        for (Renderer* pass : chain)
            pass->render(set, 0.016f);
        glFinish();
    }
    state.counters["pixels"] = double(size.width) * size.height;
}

void benchmarkSkyLoad(benchmark::State& state)
{
    Settings<int>::the()->set("GFX_TextureQuality", int(state.range(0)));
    SkyLoader loader(std::make_shared<Kit::OpenGL::UniformTexture>());
    int sky = 0;
    for (auto _ : state) {
        loader.changeCubemap(sky = (sky + 1) % 8);
        loader.loadAll();
        glFinish();
    }
    state.SetLabel("six faces, cube map and mipmaps");
}

} // namespace

int main(int argc, char** argv)
{
    BenchWindow::ensureDisplay(argc, argv);
    GLFWwindow* window = BenchWindow::open("bench_renderer", 1280, 720, "Shader/ToScreen.fsh", TORUNA_DATA_DIR);
    if (!window)
        return 0;
    if (!Kit::init())
        return 1;
    Settings<unsigned int>::the()->set("GFX_ScreenWidth", 1280);
    Settings<unsigned int>::the()->set("GFX_ScreenHeight", 720);
    gPool = std::make_unique<FullscreenTexturePool>();
    gPool->create();
    {
        // The sky the reflections fall back to.
        SkyLoader sky(std::make_shared<Kit::OpenGL::UniformTexture>());
        sky.changeCubemap(0);
        sky.loadAll();
    }

    for (const Size& size : kSizes) {
        // Appended piece by piece: GCC 12 warns wrongly of "literal" + std::string at -O2.
        std::string suffix = "/";
        suffix.append(std::to_string(size.width)).append("x").append(std::to_string(size.height));
        benchmark::RegisterBenchmark(("Screen" + suffix).c_str(), benchmarkPass<RendererScreen>, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("FXAA" + suffix).c_str(), benchmarkPass<RendererFXAA>, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Sepia" + suffix).c_str(), benchmarkPass<RendererSepia>, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("HueTurn" + suffix).c_str(), benchmarkPass<RendererHueTurn>, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        using Pick = Renderer& (*)(PostPasses&);
        const std::pair<const char*, Pick> postPasses[] = {
            {"MotionBlur", [](PostPasses& p) -> Renderer& { return p.motionBlur; }},
            {"Bloom", [](PostPasses& p) -> Renderer& { return p.bloom; }},
            {"AfterImage", [](PostPasses& p) -> Renderer& { return p.afterImage; }},
            {"Tonemap", [](PostPasses& p) -> Renderer& { return p.tonemap; }},
            {"LensFlare", [](PostPasses& p) -> Renderer& { return p.lensFlare; }},
            {"Reflections", [](PostPasses& p) -> Renderer& { return p.reflections; }},
            {"Gui", [](PostPasses& p) -> Renderer& { return p.gui; }}};
        for (const auto& [name, pick] : postPasses)
            benchmark::RegisterBenchmark((name + suffix).c_str(), benchmarkPostPass, size, pick)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::RegisterBenchmark(("PostChain" + suffix).c_str(), benchmarkPostChain, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("SkyLoad/quality", benchmarkSkyLoad)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gPool.reset();
    Kit::releaseCachedObjects();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

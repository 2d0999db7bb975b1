// What the GUI costs the main thread per frame while a run is played: the HUD's labels
// follow their attributes, the HUD panel is laid out again and a label's colour is set
// anew (a fresh 500 ms fade each frame), then the fades advance.
#include "FakeFont.h"

#include "GUI/GuiFlowGridLayout.h"
#include "GUI/GuiMenuScreen.h"
#include "GUI/GuiPanel.h"
#include "GUI/GuiString.h"
#include "Kit/Animations/AnimationManager.h"
#include "Settings/AttributeManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void HudFrame(benchmark::State& state)
{
    const int labels = static_cast<int>(state.range(0));
    auto font = std::make_shared<FakeFont>();
    auto hud = std::make_shared<GUI::GuiPanel>("Panel");
    hud->setLayout(std::make_shared<GUI::GuiFlowGridLayout>(2, 0.01f));
    std::vector<std::shared_ptr<GUI::GuiString>> strings;
    std::vector<Attribute<std::string>::Shared> values;
    for (int i = 0; i < labels; ++i) {
        const std::string name = "Bench.Hud" + std::to_string(i);
        strings.push_back(std::make_shared<GUI::GuiString>("0", name, font));
        strings.back()->setScale(0.03f);
        hud->addChild(strings.back());
        values.push_back(AttributeManager::get<std::string>(name));
    }
    GUI::GuiMenuScreen screen;
    screen.attachGuiElement(hud);

    unsigned long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (auto& value : values)
            value->set(std::to_string(frame * 37));
        screen.updateLayout();
        strings.front()->setNormalForegroundColor(glm::vec4(1.0f, 1.0f, 1.0f, float(frame % 60) / 60.0f));
        Kit::Animations::AnimationManager::update(16);
    }
    state.counters["fades"] = static_cast<double>(Kit::Animations::AnimationManager::size());
    Kit::Animations::AnimationManager::clear();
}
BENCHMARK(HudFrame)->Arg(12)->Arg(48);

} // namespace

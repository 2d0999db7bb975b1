// The chain of passes without a window: stand-in passes that log what is done
// with them show when the chain draws.
#include "FakePass.h"
#include "NullStateManager.h"

#include "GameFrontend/GameRenderChain.h"
#include "Renderer/RenderPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using RendererTest::FakePass;

namespace {

// The chain's names that it uses as plain passes (the others it calls as
// their own classes): HueTurn, Sepia (off at the start), FXAA, Screen.
class GameRenderChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RendererTest::registerPoolTextures();
        for (const char* name : {"RendererHueTurn", "RendererSepia", "RendererFXAA", "RendererScreen"}) {
            auto pass = std::make_shared<FakePass>(name, FakePass::Kind::Target, log);
            passes.push_back(pass);
            manager.insertRenderer(name, pass);
        }
        chain = std::make_unique<GameRenderChain>(manager);
    }

    int count(const std::string& entry) const { return static_cast<int>(std::count(log->begin(), log->end(), entry)); }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<FakePass>> passes;
    NullStateManager manager{nullptr, nullptr};
    std::unique_ptr<GameRenderChain> chain;
};

} // namespace

TEST_F(GameRenderChainTest, BuildingDrawsNothingAndTheFirstFrameWiresTheChainOnce)
{
    // The menu comes up without the passes of play having run.
    EXPECT_TRUE(log->empty()) << (*log)[0];

    chain->render(0.02f);
    const std::vector<std::string> firstFrame = {
        "RendererHueTurn.update", "RendererHueTurn.render(0.1)", "RendererFXAA.update", "RendererFXAA.render(0.1)",
        "RendererScreen.update",  "RendererHueTurn.render(0.02)", "RendererFXAA.render(0.02)",
        "RendererScreen.render(0.02)"};
    EXPECT_EQ(*log, firstFrame);

    log->clear();
    chain->render(0.02f);
    EXPECT_EQ(*log, (std::vector<std::string>{"RendererHueTurn.render(0.02)", "RendererFXAA.render(0.02)",
                                              "RendererScreen.render(0.02)"}))
        << "wired once only";
}

TEST_F(GameRenderChainTest, SwitchesBeforeTheWiringTakeEffectWhenItComes)
{
    const auto& hueTurn = passes[0];
    const auto& sepia = passes[1];
    EXPECT_TRUE(chain->setEnabled(GameFrontend::Pass::HueTurn, false));
    EXPECT_TRUE(chain->setEnabled(GameFrontend::Pass::Sepia, true));
    EXPECT_TRUE(log->empty()) << "switching an unwired chain draws nothing";
    EXPECT_TRUE(hueTurn->mEnabledChanged);
    EXPECT_TRUE(sepia->mEnabledChanged);

    // As the game state does when a run starts.
    chain->updateRenderTargets();
    chain->render(0.02f);
    EXPECT_EQ(count("RendererHueTurn.update"), 0);
    EXPECT_EQ(count("RendererHueTurn.render(0.02)"), 0);
    EXPECT_EQ(count("RendererSepia.update"), 1);
    EXPECT_EQ(count("RendererSepia.render(0.02)"), 1);
    EXPECT_EQ(count("RendererScreen.update"), 1) << "wired once, by the re-targeting";

    // Once wired, a switch re-wires at once, as the path does.
    log->clear();
    EXPECT_TRUE(chain->setEnabled(GameFrontend::Pass::HueTurn, true));
    EXPECT_EQ(count("RendererHueTurn.update"), 1);
    EXPECT_FALSE(chain->setEnabled(GameFrontend::Pass::MotionBlur, true)) << "not registered, not in the chain";
}

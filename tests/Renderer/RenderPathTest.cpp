// The render path's wiring and frame run, with stand-in passes that only log
// what is done with them: the game's chain of twelve passes, its switches and
// the edge cases of inserting.
#include "FakePass.h"

#include "CapturedStdout.h"
#include "Renderer/RenderPath.h"
#include "Renderer/TextureSet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace RendererTest;
using TestSupport::CapturedStdout;
using Kind = FakePass::Kind;
using Log = std::vector<std::string>;

namespace {

class RenderPathTest : public ::testing::Test
{
protected:
    void SetUp() override { registerPoolTextures(); }

    FakePass* pass(const std::string& name, Kind kind = Kind::Target)
    {
        auto& slot = mPasses[name];
        slot = std::make_unique<FakePass>(name, kind, mLog);
        return slot.get();
    }
    FakePass* get(const std::string& name) { return mPasses.at(name).get(); }

    // The game's chain in its order, with the switches it is built with.
    RenderPath& buildGameChain()
    {
        mPath = std::make_unique<RenderPath>(mSet);
        mPath->setFirstRenderer(pass("Game", Kind::Scene), true);
        const struct {
            const char* name;
            Kind kind;
            bool on;
        } chain[] = {{"Reflections", Kind::Target, true}, {"HueTurn", Kind::Target, true},
                     {"MotionBlur", Kind::Target, false}, {"Bloom", Kind::InPlace, true},
                     {"LensFlare", Kind::InPlace, true},  {"Sepia", Kind::Target, false},
                     {"AfterImage", Kind::InPlace, true}, {"Tonemap", Kind::Target, true},
                     {"Gui", Kind::InPlace, true},        {"FXAA", Kind::Target, true},
                     {"Screen", Kind::InPlace, true}};
        for (const auto& node : chain)
            mPath->insertRendererBefore(pass(node.name, node.kind), nullptr, node.on);
        return *mPath;
    }

    std::vector<std::string> chainOrder() const
    {
        std::vector<std::string> names;
        for (auto* node = mPath->mFirst.get(); node; node = node->next.get())
            names.push_back(static_cast<FakePass*>(node->renderer)->name() + (node->enabled ? "" : " off"));
        return names;
    }

    std::map<std::string, std::string> targets()
    {
        std::map<std::string, std::string> names;
        for (const char* name : {"Reflections", "HueTurn", "MotionBlur", "Sepia", "Tonemap", "FXAA"})
            names[name] = nameOf(get(name)->target());
        return names;
    }

    std::shared_ptr<Log> mLog = std::make_shared<Log>();
    std::shared_ptr<TextureSet> mSet = std::make_shared<TextureSet>();
    std::map<std::string, std::unique_ptr<FakePass>> mPasses;
    std::unique_ptr<RenderPath> mPath;
};

TEST_F(RenderPathTest, GameChainIsBuiltInOrderAndWiredPassByPass)
{
    RenderPath& path = buildGameChain();
    EXPECT_EQ(chainOrder(), (std::vector<std::string>{"Game", "Reflections", "HueTurn", "MotionBlur off", "Bloom",
                                                      "LensFlare", "Sepia off", "AfterImage", "Tonemap", "Gui",
                                                      "FXAA", "Screen"}));
    mLog->clear();
    path.updateRenderTargets();
    // Every switched-on pass takes its targets and then draws with 0.1 s, so the
    // next one finds its input; the last is wired but never drawn.
    EXPECT_EQ(*mLog, (Log{"Game.update", "Game.render(0.1)", "Reflections.update", "Reflections.render(0.1)",
                          "HueTurn.update", "HueTurn.render(0.1)", "Bloom.update", "Bloom.render(0.1)",
                          "LensFlare.update", "LensFlare.render(0.1)", "AfterImage.update",
                          "AfterImage.render(0.1)", "Tonemap.update", "Tonemap.render(0.1)", "Gui.update",
                          "Gui.render(0.1)", "FXAA.update", "FXAA.render(0.1)", "Screen.update"}));
    // No pass ever writes the image it reads.
    EXPECT_EQ(targets(), (std::map<std::string, std::string>{{"Reflections", "DeferredTexture0"},
                                                             {"HueTurn", "DeferredTexture1"},
                                                             {"MotionBlur", ""},
                                                             {"Sepia", ""},
                                                             {"Tonemap", "DeferredTexture2"},
                                                             {"FXAA", "DeferredTexture3"}}));
    // Wiring again with no frame between hands out the same targets.
    const auto first = targets();
    path.updateRenderTargets();
    EXPECT_EQ(targets(), first);
}

TEST_F(RenderPathTest, FrameRunDrawsTheSwitchedOnPassesWithTheWiredTargets)
{
    RenderPath& path = buildGameChain();
    mLog->clear();
    mSet->mCursor = TextureSet::Registry::the()->end();
    path.render(0.02f);
    EXPECT_TRUE(mSet->mCursor == TextureSet::Registry::the()->begin());
    EXPECT_EQ(*mLog, (Log{"Game.render(0.02)", "Reflections.render(0.02)", "HueTurn.render(0.02)",
                          "Bloom.render(0.02)", "LensFlare.render(0.02)", "AfterImage.render(0.02)",
                          "Tonemap.render(0.02)", "Gui.render(0.02)", "FXAA.render(0.02)", "Screen.render(0.02)"}));
    EXPECT_EQ(nameOf(mSet->mTextures[TextureSet::eColor]), "DeferredTexture3");

    // With every node off a frame changes no slot.
    for (auto* node = path.mFirst.get(); node; node = node->next.get())
        node->enabled = false;
    const auto before = mSet->mTextures;
    mLog->clear();
    path.render(0.02f);
    EXPECT_TRUE(mLog->empty());
    EXPECT_EQ(mSet->mTextures, before);
}

// A frame with an observer tells it of each switched-on pass right after that
// pass drew, and draws as a frame without one does.
TEST_F(RenderPathTest, AFrameTellsItsObserverOfEachPassOnceItHasDrawn)
{
    RenderPath& path = buildGameChain();
    path.render(0.02f);
    const auto targetsWithout = mSet->mTextures;
    mLog->clear();
    path.render(0.02f, [&](const Renderer& drawn) {
        mLog->push_back("after " + dynamic_cast<const FakePass&>(drawn).name());
    });
    EXPECT_EQ(*mLog, (Log{"Game.render(0.02)", "after Game", "Reflections.render(0.02)", "after Reflections",
                          "HueTurn.render(0.02)", "after HueTurn", "Bloom.render(0.02)", "after Bloom",
                          "LensFlare.render(0.02)", "after LensFlare", "AfterImage.render(0.02)",
                          "after AfterImage", "Tonemap.render(0.02)", "after Tonemap", "Gui.render(0.02)",
                          "after Gui", "FXAA.render(0.02)", "after FXAA", "Screen.render(0.02)", "after Screen"}));
    EXPECT_EQ(mSet->mTextures, targetsWithout);
}

TEST_F(RenderPathTest, SwitchingANodeMarksTheRendererAndRewiresAtOnce)
{
    RenderPath& path = buildGameChain();
    EXPECT_FALSE(get("Sepia")->mEnabledChanged);
    mLog->clear();
    EXPECT_TRUE(path.setEnabled(get("Sepia"), true));
    EXPECT_TRUE(get("Sepia")->mEnabledChanged);
    EXPECT_FALSE(get("MotionBlur")->mEnabledChanged);
    // Game over: sepia draws after the lens flare, and the FXAA pass finds the
    // pool's targets used up after the velocity texture and wraps to the start.
    EXPECT_EQ(targets(), (std::map<std::string, std::string>{{"Reflections", "DeferredTexture0"},
                                                             {"HueTurn", "DeferredTexture1"},
                                                             {"MotionBlur", ""},
                                                             {"Sepia", "DeferredTexture2"},
                                                             {"Tonemap", "DeferredTexture3"},
                                                             {"FXAA", "DeferredTexture0"}}));
    // The same switch again changes nothing and does not wire.
    get("Sepia")->mEnabledChanged = false;
    mLog->clear();
    EXPECT_TRUE(path.setEnabled(get("Sepia"), true));
    EXPECT_FALSE(get("Sepia")->mEnabledChanged);
    EXPECT_TRUE(mLog->empty());
    // A renderer that no node holds: false, nothing changes.
    FakePass stranger("Stranger", Kind::Target, mLog);
    EXPECT_FALSE(path.setEnabled(&stranger, true));
    EXPECT_FALSE(stranger.mEnabledChanged);
    EXPECT_TRUE(mLog->empty());
}

TEST_F(RenderPathTest, InsertingEdgeCases)
{
    mPath = std::make_unique<RenderPath>(mSet);
    RenderPath& path = *mPath;
    {
        // An empty path adds no node but says so, and the wiring only resets the cursor.
        CapturedStdout out;
        mSet->mCursor = TextureSet::Registry::the()->end();
        path.insertRendererBefore(pass("A"), nullptr, true);
        EXPECT_EQ(path.mFirst, nullptr);
        EXPECT_TRUE(mSet->mCursor == TextureSet::Registry::the()->begin());
        EXPECT_EQ(out.count("Warning: RenderPath::insertRendererBefore: the path is empty"), 1) << out.text();
        EXPECT_TRUE(mLog->empty());
    }
    path.setFirstRenderer(get("A"), true);
    path.insertRendererBefore(pass("B"), nullptr, false);
    // [A on, B off]: A is wired and drawn with 0.1 s, B skipped.
    EXPECT_EQ(*mLog, (Log{"A.update", "A.render(0.1)"}));
    path.insertRendererBefore(pass("C"), nullptr, true);
    path.insertRendererBefore(pass("D"), nullptr, true);
    EXPECT_EQ(chainOrder(), (std::vector<std::string>{"A", "B off", "C", "D"}));

    // Before the third node: the new node becomes the third.
    path.insertRendererBefore(pass("E"), get("C"), true);
    EXPECT_EQ(chainOrder(), (std::vector<std::string>{"A", "B off", "E", "C", "D"}));
    {
        // A null renderer changes nothing and does not wire.
        CapturedStdout out;
        mLog->clear();
        path.insertRendererBefore(nullptr, nullptr, true);
        EXPECT_EQ(chainOrder(), (std::vector<std::string>{"A", "B off", "E", "C", "D"}));
        EXPECT_TRUE(mLog->empty());
    }
    {
        // Nothing goes in front of the first node, and an unknown `before` is
        // never dropped: the node is appended with a warning.
        CapturedStdout out;
        path.insertRendererBefore(pass("F"), get("A"), true);
        FakePass stranger("Stranger", Kind::Target, mLog);
        path.insertRendererBefore(pass("G"), &stranger, true);
        EXPECT_EQ(chainOrder(), (std::vector<std::string>{"A", "B off", "E", "C", "D", "F", "G"}));
        EXPECT_EQ(out.count("not in the path; appended at the end"), 2) << out.text();
    }
    {
        // The first node cannot be made twice.
        CapturedStdout out;
        path.setFirstRenderer(pass("H"), true);
        EXPECT_EQ(chainOrder().front(), "A");
        EXPECT_EQ(out.count("has its first node already"), 1);
    }
}

TEST_F(RenderPathTest, OnlySwitchedOnNodeBeingTheLastIsWiredButNotDrawn)
{
    mPath = std::make_unique<RenderPath>(mSet);
    mPath->setFirstRenderer(pass("A"), false);
    mPath->insertRendererBefore(pass("B"), nullptr, false);
    mLog->clear();
    mPath->insertRendererBefore(pass("Last"), nullptr, true);
    EXPECT_EQ(*mLog, (Log{"Last.update"}));
    // With the last node off, the one before it is drawn while wiring.
    mPath->mFirst->next->next->enabled = false;
    mPath->mFirst->next->enabled = true;
    mLog->clear();
    mPath->updateRenderTargets();
    EXPECT_EQ(*mLog, (Log{"B.update", "B.render(0.1)"}));
}

TEST_F(RenderPathTest, APathMadeWithoutASetCarriesItsOwn)
{
    RenderPath path(nullptr);
    ASSERT_NE(path.mTextureSet, nullptr);
    path.setFirstRenderer(pass("A", Kind::Scene), true);
    path.render(0.1f);
    EXPECT_EQ(nameOf(path.mTextureSet->mTextures[TextureSet::eColor]), "DeferredTexture2");
}

} // namespace

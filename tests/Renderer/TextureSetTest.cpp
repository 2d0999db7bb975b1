// The texture set's free-target search over the named-texture registry.
#include "FakePass.h"

#include "CapturedStdout.h"
#include "Renderer/TextureSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RendererTest;
using TestSupport::CapturedStdout;

namespace {

class TextureSetTest : public ::testing::Test
{
protected:
    // SetUp calls registerPoolTextures before every test; the name orders expected below depend on
    // what it leaves in the shared registry.
    void SetUp() override { registerPoolTextures(); }

    // Slots 0 to 3 as the game-scene pass leaves them.
    static void fillLikeScene(TextureSet& set)
    {
        // Of these, only the colour (DeferredTexture2) and velocity (DeferredTexture4) later block
        // the search; DeferredTexture0 in the normals slot is still handed out first.
        set.mTextures[TextureSet::eColor] = texture("DeferredTexture2");
        set.mTextures[TextureSet::eDepth] = texture("DepthBuffer");
        set.mTextures[TextureSet::eNormal] = texture("DeferredTexture0");
        set.mTextures[TextureSet::eVelocity] = texture("DeferredTexture4");
    }

    // Each call moves the set's cursor on, so names repeat once the search wraps: an empty set
    // gives DeferredTexture0 to 4, then 0 again.
    static std::vector<std::string> take(TextureSet& set, int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(nameOf(set.getFreeFullscreenTexture()));
        return names;
    }
};

TEST_F(TextureSetTest, NewSetHasEmptySlotsAndHandsOutPoolTexturesInNameOrder)
{
    TextureSet set;
    for (const auto& slot : set.mTextures)
        EXPECT_EQ(slot, nullptr);
    // The after-image textures are never handed out; names without
    // "DeferredTexture" (depth, lane colour, the passes' own) never qualify.
    EXPECT_EQ(take(set, 6), (std::vector<std::string>{"DeferredTexture0", "DeferredTexture1", "DeferredTexture2",
                                                      "DeferredTexture3", "DeferredTexture4", "DeferredTexture0"}));
}

TEST_F(TextureSetTest, SceneSlotsLeaveThreeTargetsAndTheSearchWrapsPastTheEnd)
{
    TextureSet set;
    // With DeferredTexture2 and 4 taken, the search yields 0, 1, 3 and then wraps back to 0.
    fillLikeScene(set);
    // The normals in slot 2 do not count as in use.
    EXPECT_EQ(take(set, 4), (std::vector<std::string>{"DeferredTexture0", "DeferredTexture1", "DeferredTexture3",
                                                      "DeferredTexture0"}));
}

TEST_F(TextureSetTest, InUseTestTable)
{
    TextureSet set;
    // The table shows the in-use test ignoring slot 2 (eNormal) but counting slots 4 and 5; the
    // after-image names count as in use although no slot holds them.
    set.mTextures[TextureSet::eNormal] = texture("DeferredTexture1");
    set.mTextures[TextureSet::eSpare] = texture("DeferredTexture3");
    set.mTextures[TextureSet::eAfterImage] = texture("DeferredTexture4");
    const struct {
        const char* name;
        bool inUse;
    } cases[] = {
        {"DeferredTexture0", false},          {"DeferredTexture1", false}, // slot 2 only
        {"DeferredTexture3", true},           {"DeferredTexture4", true},  // slots 4 and 5
        {"DeferredTextureAfterImage0", true}, {"DeferredTextureAfterImage1", true},
        {"LaneColor", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(set.isTextureInUse(texture(c.name), false), c.inUse) << c.name;

    // Two in-use answers with the flag set give a single error line, so not every true result
    // logs.
    CapturedStdout out;
    EXPECT_TRUE(set.isTextureInUse(texture("DeferredTexture3"), true));
    EXPECT_FALSE(set.isTextureInUse(texture("DeferredTexture0"), true));
    EXPECT_TRUE(set.isTextureInUse(texture("DeferredTextureAfterImage0"), true));
    EXPECT_EQ(out.count("Error:   Texture is already in use"), 1) << out.text();
}

TEST_F(TextureSetTest, ExhaustedPoolLogsOnceReturnsNothingAndStartsOverNextTime)
{
    TextureSet set;
    // Slot 2 is left out because it does not count as in use; DeferredTexture0 to 4 fill the five
    // slots that do, leaving no free target.
    const std::size_t slots[] = {0, 1, 3, 4, 5};
    for (int i = 0; i < 5; ++i)
        set.mTextures[slots[i]] = texture("DeferredTexture" + std::to_string(i));
    {
        CapturedStdout out;
        EXPECT_EQ(set.getFreeFullscreenTexture(), nullptr);
        EXPECT_EQ(out.count("Error no Texture Available"), 1) << out.text();
        // A failed search leaves the cursor at the registry's end, so the next call starts over
        // from the beginning.
        EXPECT_TRUE(set.mCursor == TextureSet::Registry::the()->end());
    }
    // Emptying slot 4 frees DeferredTexture3, the one name the restarted search can now return.
    set.mTextures[4].reset();
    EXPECT_EQ(nameOf(set.getFreeFullscreenTexture()), "DeferredTexture3");
}

TEST_F(TextureSetTest, ANameHoldingDeferredTextureAnywhereQualifies)
{
    auto registry = TextureSet::Registry::the();
    // With all five pool targets taken, only the substring "DeferredTexture" makes this extra name
    // a candidate.
    registry->add("ExtraDeferredTextureX", std::make_shared<Kit::OpenGL::Texture>(GL_TEXTURE_RECTANGLE));
    TextureSet set;
    const std::size_t slots[] = {0, 1, 3, 4, 5};
    for (int i = 0; i < 5; ++i)
        set.mTextures[slots[i]] = texture("DeferredTexture" + std::to_string(i));
    EXPECT_EQ(nameOf(set.getFreeFullscreenTexture()), "ExtraDeferredTextureX");
    // Removed again because the registry is shared between tests, and an extra name would change
    // the search orders they expect.
    registry->remove("ExtraDeferredTextureX");
}

} // namespace

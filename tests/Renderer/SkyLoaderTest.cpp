// The sky loader's quality table and its first request, without OpenGL (no
// face is read before update()).
#include "CapturedStdout.h"
#include "Renderer/SkyLoader.h"
#include "Settings/Settings.h"

#include <gtest/gtest.h>

#include <string>

using TestSupport::CapturedStdout;

// Settings 0 to 3 pick the folders low to best with the face size doubling from 256; anything
// outside is clamped to the nearer end, so -1 gives "low/" at 256 and 4 or 1000 give "best/" at
// 2048, each with one warning.
TEST(SkyLoader, QualityTableAndClamping)
{
    const struct {
        int setting;
        const char* folder;
        int size;
        bool warns;
    } cases[] = {{0, "low/", 256, false},   {1, "medium/", 512, false}, {2, "high/", 1024, false},
                 {3, "best/", 2048, false}, {-1, "low/", 256, true},    {4, "best/", 2048, true},
                 {1000, "best/", 2048, true}};
    for (const auto& c : cases) {
        // A new capture for each case, so that a warning is counted for its own setting alone.
        CapturedStdout out;
        const SkyLoader::Quality quality = SkyLoader::qualityFor(c.setting);
        EXPECT_EQ(std::string(quality.folder), c.folder) << c.setting;
        EXPECT_EQ(quality.faceSize, c.size) << c.setting;
        EXPECT_EQ(out.count("Warning: SkyLoader: GFX_TextureQuality"), c.warns ? 1 : 0) << c.setting;
    }
}

TEST(SkyLoader, AFreshLoaderAsksForSkyZeroFirstAndNamesTheFaces)
{
    // The quality is read at the request, not at construction: the size stays 0 until
    // changeCubemap, then setting 2 gives 1024.
    Settings<int>::the()->set("GFX_TextureQuality", 2);
    SkyLoader loader(nullptr);
    EXPECT_EQ(loader.getCurrentSky(), -1);
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.getFaceSize(), 0);
    // -1 asks for the sky after the one on show; with none shown (current -1) that is sky 0.
    loader.changeCubemap(-1);
    EXPECT_TRUE(loader.isLoading());
    EXPECT_EQ(loader.getTargetSky(), 0);
    EXPECT_EQ(loader.getFaceSize(), 1024);
    // The faces in the order +X, -X, +Y, -Y, +Z, -Z.
    const char* files[] = {"positive_x", "negative_x", "positive_y", "negative_y", "positive_z", "negative_z"};
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(loader.getFaceFile(face), std::string("sky/high/0/") + files[face] + ".png");
    // A number of 8 or more given directly is taken as it is.
    loader.changeCubemap(11);
    EXPECT_EQ(loader.getTargetSky(), 11);
    EXPECT_EQ(loader.getFaceFile(0), "sky/high/11/positive_x.png");
}

// The pictures in Texture/: every name the game loads decodes at its size, pictures
// that wrap on lanes and models tile without a seam, normal maps are tangent-space,
// sprites fade out to transparent edges, and the generator is deterministic.
#include "DataFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tiles is a bit set: Both equals Across | Down, so each direction is tested with a bitwise and.
// Across asks the last column to meet the first, and Down asks the last row to meet the first.
enum Tiles { None = 0, Across = 1, Down = 2, Both = 3 };
// Kind picks the extra checks. NormalMap needs a high mean blue, and Sprite needs an alpha channel
// and a nearly transparent rim on the sides it does not wrap at. Colour gets only the size and
// wrap checks.
enum Kind { Colour, NormalMap, Sprite };

struct TextureExpectation {
    const char* name;
    int width, height;
    Tiles tiles;
    Kind kind;
};

// gtest calls this to print a failing parameter, so a case shows its file name instead of a dump
// of the struct's bytes.
void PrintTo(const TextureExpectation& expected, std::ostream* out) { *out << expected.name; }

// Each entry becomes one TextureFile case. The generator test also walks this list, so a picture
// added here is checked for size, wrapping and reproducible generation.
const TextureExpectation kTextures[] = {
    {"white.png", 4, 4, Both, Colour},
    {"normals_neutral.png", 4, 4, Both, NormalMap},
    {"ship.png", 512, 512, None, Colour},
    {"colorclouds.png", 512, 512, Both, Colour},
    {"Clouds.png", 512, 512, Both, Colour},
    {"LaneNormal.png", 256, 256, Both, NormalMap},
    {"LaneColor.png", 256, 256, Down, Colour},
    {"Warning.png", 128, 256, Down, Sprite},
    {"Backward.png", 128, 128, Down, Sprite},
    {"Forward.png", 128, 128, Down, Sprite},
    {"Grid.png", 256, 256, Both, Colour},
    {"Shield.png", 256, 256, Both, Colour},
    {"Wormhole.png", 512, 512, Both, Colour},
    {"flare.png", 256, 256, None, Colour},
    {"flare2.png", 128, 128, None, Colour},
    {"flare3.png", 128, 128, None, Colour},
    {"particle2.png", 64, 64, None, Sprite},
    {"particle1.png", 64, 64, None, Sprite},
    {"particleStarSmileSoft.png", 64, 64, None, Sprite},
    {"particleStarSadSoft.png", 64, 64, None, Sprite},
    {"triangleShape.png", 64, 64, None, Sprite},
    {"loadingScreen.png", 512, 512, None, Colour},
    {"coordinates.png", 64, 16, None, Colour},
    {"colorcontainer.png", 128, 128, Across, Colour},
    {"colorcontainercap.png", 128, 128, Across, Colour},
    {"arrow2.png", 256, 256, None, Colour},
    {"Blocker.png", 256, 256, None, Colour},
    {"colorpickup.png", 256, 256, Across, Colour},
    {"lsditem.png", 256, 256, None, Colour},
    {"comboitem.png", 256, 256, Across, Colour},
    {"RocketNormal.png", 256, 256, Across, NormalMap},
    {"Asteroid5Diffuse.png", 512, 512, Across, Colour},
    {"Asteroid5Diffuse_lava.png", 512, 512, Across, Colour},
    {"Asteroid5Diffuse_ice.png", 512, 512, Across, Colour},
    {"Asteroid5Diffuse_crystal.png", 512, 512, Across, Colour},
    {"Asteroid5Diffuse_sand.png", 512, 512, Across, Colour},
    {"Asteroid5Normal.png", 512, 512, Across, NormalMap},
    {"Asteroid6Diffuse.png", 512, 512, Across, Colour},
    {"Asteroid6Normal.png", 512, 512, Across, NormalMap},
    {"StargateDiffuse.png", 512, 512, None, Colour},
    {"StargateNormal.png", 512, 512, None, NormalMap},
    {"life.png", 128, 128, None, Colour},
    {"coin.png", 256, 256, None, Colour},
    {"rainbow.png", 256, 64, None, Colour},
    {"AsteroidDiffuse.png", 256, 256, Across, Colour},
};

QImage loadTexture(const std::string& name)
{
    // Converting to RGBA8888 gives every picture the same four 8-bit channels, whatever format it
    // was stored in. The 0–255 differences and thresholds below then mean the same for every file.
    return QImage(QString::fromStdString((DataFolder::root() / "Texture" / name).string())).convertToFormat(QImage::Format_RGBA8888);
}

// Mean colour difference between two rows or columns of pixels.
double lineDifference(const QImage& image, bool columns, int a, int b)
{
    // With columns true, a and b are x positions and the loop runs down the height. Otherwise they
    // are rows and the loop runs across the width.
    const int n = columns ? image.height() : image.width();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const QColor p = columns ? image.pixelColor(a, i) : image.pixelColor(i, a);
        const QColor q = columns ? image.pixelColor(b, i) : image.pixelColor(i, b);
        // Each pixel adds the absolute differences of four channels, from 0 to 1020. Dividing by n
        // gives a per-pixel mean: for example, 256 pixels each differing by 10 in red alone give
        // 10.
        sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) +
               std::abs(p.alpha() - q.alpha());
    }
    return sum / n;
}

// A seam shows as a jump across the wrap well above the steps between the lines
// on either side of it (lines and grooves may cross the wrap; they do so smoothly).
void expectSeamless(const QImage& image, bool columns, const char* name)
{
    const int size = columns ? image.width() : image.height();
    double nearby = 0.0;
    for (int i = 0; i < 4; ++i) {
        nearby = std::max(nearby, lineDifference(image, columns, i, i + 1));
        nearby = std::max(nearby, lineDifference(image, columns, size - 2 - i, size - 1 - i));
    }
    // The wrap compares the last line with the first. It passes when that jump is at most 1.5
    // times the largest nearby step plus 2: nearby 10 allows 17, and a flat border still allows 2
    // for rounding.
    EXPECT_LE(lineDifference(image, columns, size - 1, 0), 1.5 * nearby + 2.0)
        << name << " does not wrap " << (columns ? "across" : "down");
}

// The fixture is empty: TestWithParam only carries the TextureExpectation that each case reads
// through GetParam.
class TextureFile : public ::testing::TestWithParam<TextureExpectation> {};

TEST_P(TextureFile, DecodesAtItsSizeAndWrapsWhereItMust)
{
    const TextureExpectation& expected = GetParam();
    const QImage image = loadTexture(expected.name);
    // ASSERT ends the case on a null image, so the size, wrap and pixel loops below never run on a
    // picture that failed to load.
    ASSERT_FALSE(image.isNull()) << expected.name << " is missing or does not decode";
    EXPECT_EQ(image.width(), expected.width) << expected.name;
    EXPECT_EQ(image.height(), expected.height) << expected.name;
    if (expected.tiles & Across) expectSeamless(image, true, expected.name);
    if (expected.tiles & Down) expectSeamless(image, false, expected.name);

    // blue sums the blue channel over every pixel for the normal-map mean. maxAlphaAtRim keeps the
    // highest alpha on the outer rows and columns a sprite does not wrap at.
    double blue = 0.0, maxAlphaAtRim = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            blue += image.pixelColor(x, y).blue();
            // A side that tiles is left out of the rim. A sprite that tiles down may stay opaque
            // at its top and bottom, where it joins the next copy.
            const bool rimAcross = !(expected.tiles & Across) && (x == 0 || x == image.width() - 1);
            const bool rimDown = !(expected.tiles & Down) && (y == 0 || y == image.height() - 1);
            if (expected.kind == Sprite && (rimAcross || rimDown))
                maxAlphaAtRim = std::max(maxAlphaAtRim, static_cast<double>(image.pixelColor(x, y).alpha()));
        }
    if (expected.kind == NormalMap) {
        // Blue holds the normal's z with 255 as straight out. A mean above 220 corresponds to z of
        // about 0.72 under the 0..255 to -1..1 mapping, so most normals lean only moderately.
        EXPECT_GT(blue / (image.width() * image.height()), 220.0) << expected.name << ": normals must mostly face out of the surface";
    }
    if (expected.kind == Sprite) {
        // The file is reloaded without loadTexture's conversion, because every RGBA8888 image
        // reports an alpha channel. Only the stored file shows whether the sprite really has one.
        EXPECT_TRUE(QImage(QString::fromStdString((DataFolder::root() / "Texture" / expected.name).string())).hasAlphaChannel())
            << expected.name;
        // 8 out of 255 allows a barely visible residue at the rim, but not a sprite cut off before
        // it fades.
        EXPECT_LE(maxAlphaAtRim, 8.0) << expected.name << ": a sprite must fade out before the edges it does not wrap at";
    }
}

// Turns file names into valid gtest case names: flare2.png becomes flare2_png. The distinct names
// in kTextures stay distinct after this mapping.
INSTANTIATE_TEST_SUITE_P(Texture, TextureFile, ::testing::ValuesIn(kTextures), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(TextureFacts, NeutralNormalAndWhiteAreExact)
{
    // 128,128,255 is the flat normal straight out of the surface under the usual 0..255 to -1..1
    // mapping. White must be pure 255 in all three channels.
    EXPECT_EQ(loadTexture("normals_neutral.png").pixelColor(1, 1), QColor(128, 128, 255));
    EXPECT_EQ(loadTexture("white.png").pixelColor(2, 2), QColor(255, 255, 255));
}

TEST(TextureFacts, CoordinateStripIsRedGreenBlueFromLeftToRight)
{
    const QImage strip = loadTexture("coordinates.png");
    // Columns 10, 32 and 53 on row 8 fall in the left, middle and right thirds of the 64 by 16
    // strip.
    const QColor x = strip.pixelColor(10, 8), y = strip.pixelColor(32, 8), z = strip.pixelColor(53, 8);
    EXPECT_GT(x.red(), 200);
    EXPECT_GT(y.green(), 200);
    EXPECT_GT(z.blue(), 200);
    // The six off-colour channels together must stay under 200, so each band is close to a pure
    // primary.
    EXPECT_LT(x.green() + x.blue() + y.red() + y.blue() + z.red() + z.green(), 200);
}

TEST(TextureFacts, ForwardChevronsPointUpThePictureAndBackwardOnesDown)
{
    // Along a lane v grows ahead, and v = 1 is the picture's top row. The tip of a
    // chevron is opaque on the centre line where the arms are still apart beside it.
    auto tipRow = [](const QImage& image) {
        // Scans down from the top row at the centre column and returns the first row with alpha
        // over 200. A picture with no such row gives its height, which fails the ASSERT below.
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(image.width() / 2, y).alpha() > 200) return y;
        return image.height();
    };
    const QImage forward = loadTexture("Forward.png");
    // Backward is flipped vertically, so if it is Forward drawn upside down, its tip lands on the
    // same row as Forward's.
    const QImage backward = loadTexture("Backward.png").mirrored(false, true);
    const int tip = tipRow(forward);
    // A tip in the top third means the chevron points to the picture's top, which is ahead along
    // the lane.
    ASSERT_LT(tip, forward.height() / 3);
    EXPECT_EQ(tip, tipRow(backward));
    // At a quarter of the width on the tip row the alpha must be low. This shows the opaque centre
    // is a point, not a full-width bar.
    EXPECT_LT(forward.pixelColor(forward.width() / 4, tip).alpha(), 100) << "the arms spread out below the tip";
}

TEST(TextureGenerator, IsDeterministic)
{
    // The title font is passed to the generator inside single quotes, joined by string-literal
    // concatenation.
    const auto folder = DataFolder::generateInto(TORUNA_TEXTUREGEN, "textures", "'" TORUNA_TITLE_FONT "'");
    for (const TextureExpectation& expected : kTextures) {
        const std::string file = std::string("Texture/") + expected.name;
        // Whole files are compared byte for byte, so any difference in the written PNG fails, not
        // only a difference in pixels.
        EXPECT_TRUE(DataFolder::read(folder / file) == DataFolder::read(DataFolder::root() / file)) << file;
    }
}

}

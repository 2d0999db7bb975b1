// Packing the glyph bitmaps into the texture font's atlas, the glyph grid,
// and font controllers that find no loader.
#include "FontTestSupport.h"

#include "Font/GlyphAtlas.h"
#include "Font/TextureFont.h"
#include "Font/TextureFontControlFile.h"

#include <gtest/gtest.h>

using namespace FontTest;

namespace {

// A glyph whose bitmap is filled with one value.
GlyphData block(int width, int rows, float top, std::uint8_t value)
{
    GlyphData g;
    g.mBitmapWidth = width;
    g.mBitmapRows = rows;
    g.mBitmapTop = top;
    g.mBitmap.assign(std::size_t(width * rows), value);
    return g;
}

TEST(GlyphAtlas, CellsShareTheBaselineRowAndKeepTheirGaps)
{
    FontData data;
    data.setGlyph('a', block(3, 4, 4.0f, 10));  // on the baseline
    data.setGlyph('g', block(2, 5, 2.0f, 20));  // descends 3 below it
    data.setGlyph('^', block(4, 2, 6.0f, 30));  // high up
    const GlyphAtlas atlas(data, "ag^");
    EXPECT_EQ(atlas.getLineHeight(), 6 + 3); // max top 6, lowest bottom -3
    // 9 x (3 + 2 + 4 + 30) = 351 texels: a side of 32; one row of 9 and its
    // gap of 10 are 19 rows, 24 as a multiple of the 8 texels of mipmap level 3.
    EXPECT_EQ(atlas.getSide(), 32);
    EXPECT_EQ(atlas.getHeight(), 24);
    ASSERT_EQ(atlas.getImage().size(), 32u * 24u);
    const auto& image = atlas.getImage();
    auto texel = [&](int column, int row) { return image[std::size_t(row * 32 + column)]; };
    // Baseline at row 6 of the cell: 'a' spans rows 2..5, 'g' rows 4..8, '^' rows 0..1.
    EXPECT_EQ(texel(0, 1), 0);
    EXPECT_EQ(texel(0, 2), 10);
    EXPECT_EQ(texel(2, 5), 10);
    EXPECT_EQ(texel(3, 2), 0) << "the gap after 'a'";
    EXPECT_EQ(texel(13, 4), 20) << "'g' starts 10 texels after the end of 'a'";
    EXPECT_EQ(texel(14, 8), 20);
    EXPECT_EQ(texel(25, 0), 30);
    EXPECT_EQ(texel(28, 1), 30);
    std::size_t ink = 0;
    for (std::uint8_t t : image)
        ink += t != 0;
    EXPECT_EQ(ink, 12u + 10u + 8u);

    const auto& p = atlas.getPlacements();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].byte, 'g');
    EXPECT_EQ(p[1].window.mOffset, glm::vec2(13.0f / 32, 0));
    EXPECT_EQ(p[1].window.mSize, glm::vec2(2.0f / 32, 9.0f / 24)) << "heights count in the image's rows";
}

TEST(GlyphAtlas, RowsThatRunPastTheBottomDoubleTheSide)
{
    // Ten glyphs a little wider than half the side: one per row, far more rows than fit.
    FontData data;
    data.setGlyph('w', block(70, 20, 20.0f, 200));
    const std::string set(10, 'w');
    EXPECT_EQ(GlyphAtlas::initialSide(20, 10 * 80), 128);
    const GlyphAtlas atlas(data, set);
    EXPECT_EQ(atlas.getSide(), 256) << "two glyphs a row, five rows of 20 with gaps of 10";
    // Three glyphs of 70 and their gaps fit in a row of 256: four rows, the last at 90.
    EXPECT_EQ(atlas.getHeight(), 120) << "3 x 30 + 20 + 10 rows, a multiple of 8";
    std::size_t ink = 0;
    for (std::uint8_t t : atlas.getImage())
        ink += t != 0;
    EXPECT_EQ(ink, 10u * 70u * 20u) << "every glyph is in the image";
    for (const auto& p : atlas.getPlacements()) {
        EXPECT_LE(p.window.mOffset.x + p.window.mSize.x, 1.0f);
        EXPECT_LE(p.window.mOffset.y + p.window.mSize.y, 1.0f);
    }
    const auto& last = atlas.getPlacements().back().window;
    EXPECT_EQ(last.mOffset.y * 120.0f, 90.0f) << "the fourth row starts 3 x 30 rows down";
    EXPECT_EQ(atlas.getImage()[std::size_t(109 * 256 + 5)], 200) << "its glyph is in the image";
    EXPECT_EQ(atlas.getImage()[std::size_t(110 * 256 + 5)], 0) << "the gap below it is too";
}

TEST(GlyphAtlas, EmptyBitmapsAndRepeatedBytes)
{
    FontData data;
    data.setGlyph('x', block(5, 5, 5.0f, 1));
    data.setGlyph('e', GlyphData()); // no bitmap
    const GlyphAtlas atlas(data, "xexe");
    const auto& p = atlas.getPlacements();
    ASSERT_EQ(p.size(), 4u);
    const float s = float(atlas.getSide());
    EXPECT_EQ(p[1].window.mOffset.x * s, 15.0f);
    EXPECT_EQ(p[1].window.mSize, glm::vec2(0.0f, 5.0f / s));
    // Sixteen texels hold no second row with its gap: the side is 32.
    ASSERT_EQ(s, 32.0f);
    EXPECT_EQ(p[2].window.mOffset * s, glm::vec2(25.0f, 0.0f)) << "an empty bitmap still moves the pen by 10";
    EXPECT_EQ(p[3].window.mOffset * s, glm::vec2(0.0f, 15.0f)) << "a row and a gap lower";

    EXPECT_EQ(atlas.getHeight(), 32) << "two rows of 5 with their gaps need 30";

    const GlyphAtlas none(data, "");
    EXPECT_EQ(none.getSide(), 1);
    EXPECT_EQ(none.getHeight(), 1);
    EXPECT_EQ(none.getImage().size(), 1u);
    EXPECT_TRUE(none.getPlacements().empty());
}

TEST(GlyphAtlas, DefaultCharSetOfAGameFont)
{
    useGameData();
    auto loader = FontDataControlFileFT2::creator("Optimus.ttf");
    const auto data = loader->create();
    ASSERT_TRUE(data);
    const GlyphAtlas atlas(*data, DefaultCharSet);
    ASSERT_EQ(atlas.getPlacements().size(), 111u);
    EXPECT_GE(atlas.getSide(), 512);
    EXPECT_LE(atlas.getSide(), 2048);
    // The rows fill less than half of the square: the image is that much smaller.
    EXPECT_LT(atlas.getHeight(), atlas.getSide() / 2);
    EXPECT_EQ(atlas.getHeight() % 8, 0);
    EXPECT_EQ(atlas.getImage().size(), std::size_t(atlas.getSide()) * std::size_t(atlas.getHeight()));
    // Each of the six 0xC3 bytes has a cell of its own; the last one stays in the font.
    std::vector<TextureGlyph> c3;
    for (const auto& p : atlas.getPlacements())
        if (p.byte == 0xC3)
            c3.push_back(p.window);
    ASSERT_EQ(c3.size(), 6u);
    EXPECT_NE(c3[0].mOffset, c3[5].mOffset);
    for (const auto& p : atlas.getPlacements()) {
        EXPECT_LE(p.window.mOffset.x + p.window.mSize.x, 1.0f);
        EXPECT_LE(p.window.mOffset.y + p.window.mSize.y, 1.0f);
    }
}

TEST(TextureFont, GlyphGrid)
{
    EXPECT_EQ(TextureFont::quadGrid(2), (std::vector<glm::vec4>{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1},
                                                                 {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}}));
    const auto grid = TextureFont::quadGrid(3);
    ASSERT_EQ(grid.size(), 24u);
    EXPECT_EQ(grid[6], glm::vec4(0.5f, 0, 0, 1)) << "second cell of the first row";
    EXPECT_EQ(grid[23], glm::vec4(1, 1, 0, 1));
}

TEST(FontControlFile, AFileTypeWithoutLoaderIsReportedOncePerName)
{
    useGameData();
    CapturedStdout out;
    for (int i = 0; i < 3; ++i) {
        TextureFontControlFile control("Optimus.otf");
        EXPECT_FALSE(control.mFontDataControlFile);
        EXPECT_EQ(control.create(), nullptr);
        std::shared_ptr<Font> font;
        EXPECT_FALSE(control.update(font));
    }
    EXPECT_EQ(out.text(), "Error:   No valid font controller to load the font. Perhaps there is no loader for that "
                          "file extension: Optimus.otf\n");
    TextureFontControlFile known("Optimus.ttf");
    EXPECT_TRUE(known.mFontDataControlFile);
    EXPECT_EQ(known.getResourceName(), "Optimus.ttf");
    EXPECT_EQ(known.getFullFilePath(), std::string(TORUNA_TEST_DATA_DIR) + "/Font/Optimus.ttf");
    EXPECT_EQ(known.mCharSet, DefaultCharSet);
    EXPECT_EQ(known.mTolerance, 1.0f);
}

} // namespace

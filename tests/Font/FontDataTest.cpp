// Reading the game's fonts into font data: metrics, the preset space, the
// character set's glyphs (the umlauts by their last UTF-8 byte), bitmaps, and
// the error lines of files that cannot be read.
#include "FontTestSupport.h"

#include "Font/CharSetCodes.h"
#include "Font/DefaultCharSet.h"
#include "Font/GlyphBitmap.h"

#include "Kit/Base/FileHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace FontTest;

namespace {

// Resources are pointed at the game data before every load, because other tests here move the
// resource path to HOME. The character set and tolerance are set on the loader before create runs.
std::shared_ptr<FontData> load(const std::string& name, const std::string& charSet = DefaultCharSet,
                               float tolerance = 1.0f)
{
    useGameData();
    auto loader = FontDataControlFileFT2::creator(name);
    loader->mCharSet = charSet;
    loader->mTolerance = tolerance;
    return loader->create();
}

TEST(FontData, DefaultCharSetBytes)
{
    // 111 counts bytes, not characters: each two-byte UTF-8 character adds two.
    EXPECT_EQ(DefaultCharSet.size(), 111u);
    EXPECT_EQ(DefaultCharSet.find(' '), std::string::npos);
    EXPECT_EQ(DefaultCharSet.find('@'), std::string::npos);
    // Six 0xC3 and three 0xC2 lead bytes mark the two-byte characters. Their last bytes are the
    // indices their glyphs are stored under.
    EXPECT_EQ(std::count(DefaultCharSet.begin(), DefaultCharSet.end(), '\xC3'), 6);
    EXPECT_EQ(std::count(DefaultCharSet.begin(), DefaultCharSet.end(), '\xC2'), 3);
    EXPECT_EQ(DefaultCharSet.substr(DefaultCharSet.size() - 6), "^\\}][{");
}

TEST(FontData, CharacterCodesOfTheBytes)
{
    // codes has one entry per byte. A byte that only leads into a multi-byte character gets
    // nullopt, and the byte that completes it carries the character's code.
    struct Case
    {
        std::string set;
        std::vector<std::optional<std::uint32_t>> codes;
    };
    // For example, C3 84 gives nullopt then 0xC4, and the three-byte case gives 0x20AC on its
    // third byte. Malformed bytes fall back to their own value.
    const Case cases[] = {
        {"aZ", {'a', 'Z'}},
        {"\xC3\x84", {std::nullopt, 0xC4}},
        {"\xC2\xB0x", {std::nullopt, 0xB0, 'x'}},
        {"\xE2\x82\xAC", {std::nullopt, std::nullopt, 0x20AC}},
        {"\x84", {0x84}},          // a stray continuation byte stands for itself
        {"\xC3x", {0xC3, 'x'}},    // a lead byte without its continuation too
        {"\xC3", {0xC3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharSetCodes::characterCodes(c.set), c.codes) << c.set;
}

TEST(FontData, LoadsTheGamesFontsWithTheDefaultCharSet)
{
    useGameData();
    for (const char* name : {"Optimus.ttf", "DejavuMono.ttf", "comic.ttf"}) {
        CapturedStdout out;
        const auto data = load(name);
        ASSERT_TRUE(data) << name;
        EXPECT_EQ(out.text(), "") << name;
        // The glyph table is indexed by byte and sized to the highest byte in the set plus one:
        // 0xC3 + 1 = 196 entries.
        EXPECT_EQ(data->getGlyphCount(), 0xC3u + 1) << "the highest byte of the set is 0xC3";
        EXPECT_GT(data->mAscender, 0.5f);
        EXPECT_GT(data->mLineHeight, 1.0f);
        EXPECT_LT(data->mBoundingBox[1], 0.0f);
        EXPECT_GT(data->mBoundingBox[3], 0.9f);

        // The preset space and the bytes the set lacks.
        for (unsigned char b : {' ', '@', '\n', '\0', '\x7f', '\x90'}) {
            // Space and every byte outside the set get GlyphData(0.5f), the preset glyph with an
            // advance of 0.5.
            const GlyphData& g = data->getGlyph(b);
            EXPECT_EQ(g, GlyphData(0.5f)) << name << " byte " << int(b);
        }

        const GlyphData& a = data->getGlyph('A');
        EXPECT_GT(a.mWidth, 0.5f);
        EXPECT_GT(a.mAdvance, a.mWidth * 0.9f);
        // 'A' sits on the baseline, so its top bearing equals its height.
        EXPECT_NEAR(a.mBearingY, a.mHeight, 1e-6f);
        EXPECT_FALSE(a.mGeometry.mTriangles.empty());
        EXPECT_EQ(a.mGeometry.mOutlines.size(), 2u) << "A has a hole";
        for (const glm::vec2& v : a.mGeometry.mVertices)
            EXPECT_TRUE(v.x >= -0.1f && v.x <= 1.0f && v.y >= -0.1f && v.y <= 1.0f) << "em units";
        EXPECT_EQ(a.mBitmap.size(), std::size_t(a.mBitmapWidth) * std::size_t(a.mBitmapRows));
        // Bitmaps are rendered at 128 pixels per em, so a height of 0.7 em gives about 90 rows,
        // within 3.
        EXPECT_NEAR(float(a.mBitmapRows), a.mHeight * 128.0f, 3.0f) << "rendered at 128 pixels";
        EXPECT_NEAR(a.mBitmapTop, a.mBearingY * 128.0f, 2.0f);
        EXPECT_EQ(*std::max_element(a.mBitmap.begin(), a.mBitmap.end()), 255);

        // An umlaut is drawn by its last byte; the lead byte is empty and does not advance.
        const GlyphData& ae = data->getGlyph(0x84);
        EXPECT_NEAR(ae.mAdvance, a.mAdvance, 1e-6f) << "Ä advances like A";
        EXPECT_GT(ae.mHeight, a.mHeight) << "Ä carries its dots";
        // Lead bytes get GlyphData(0.0f) with zero advance, so a two-byte character advances once,
        // by its last byte's glyph.
        EXPECT_EQ(data->getGlyph(0xC3), GlyphData(0.0f));
        EXPECT_EQ(data->getGlyph(0xC2), GlyphData(0.0f));
        EXPECT_GT(data->getGlyph(0xB0).mAdvance, 0.1f) << "degree sign";
    }
}

TEST(FontData, OwnSpaceAndEmptyGlyphs)
{
    // "A B" contains a space, so the font's own space glyph is loaded over the preset one.
    const auto data = load("Optimus.ttf", "A B");
    ASSERT_TRUE(data);
    const GlyphData& space = data->getGlyph(' ');
    EXPECT_NE(space.mAdvance, 0.5f) << "the font's own space replaces the preset one";
    EXPECT_GT(space.mAdvance, 0.2f);
    EXPECT_TRUE(space.mGeometry.mVertices.empty());
    EXPECT_TRUE(space.mGeometry.mOutlines.empty());
    EXPECT_TRUE(space.mGeometry.mTriangles.empty());
    EXPECT_EQ(space.mBitmapWidth * space.mBitmapRows, 0);
    EXPECT_TRUE(space.mBitmap.empty());
    // The highest byte is 'B' (66), so the table holds 67 glyphs.
    EXPECT_EQ(data->getGlyphCount(), std::size_t('B') + 1);
}

TEST(FontData, LoadingTwiceGivesEqualData)
{
    const auto first = load("DejavuMono.ttf");
    const auto second = load("DejavuMono.ttf");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first == *second);
}

TEST(FontData, ANonPositiveToleranceIsReportedAndReplaced)
{
    const auto reference = load("comic.ttf", "O8");
    // Zero, a negative value and NaN must each print exactly one error and yield data equal to the
    // reference loaded with tolerance 1.0.
    for (float tolerance : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        CapturedStdout out;
        const auto data = load("comic.ttf", "O8", tolerance);
        ASSERT_TRUE(data);
        EXPECT_EQ(out.count("Error:   "), 1) << tolerance;
        EXPECT_EQ(out.count("tolerance must be positive"), 1) << tolerance;
        EXPECT_TRUE(*data == *reference) << tolerance;
    }
}

TEST(FontData, FilesThatCannotBeReadGiveOneErrorLine)
{
    useGameData();
    const std::string home = std::getenv("HOME");
    // Test fonts are written under HOME and the resource path is pointed there. The final
    // useGameData restores the game's path for later tests.
    Kit::Base::Settings::the()->setResourcePath(home + "/");
    std::filesystem::create_directories(home + "/Font");
    std::ofstream(home + "/Font/garbage.ttf") << "this is not a font at all, just some text";
    std::ofstream(home + "/Font/empty.ttf");
    struct Case
    {
        const char* file;
        const char* line;
    };
    // A missing file gives its own line. Garbage and a zero-byte file give the same unknown-format
    // line.
    const Case cases[] = {
        {"missing.ttf", "Error:   Freetype: File couldn't be opened!\n"},
        {"garbage.ttf", "Error:   Freetype: Unknown File format!\n"},
        {"empty.ttf", "Error:   Freetype: Unknown File format!\n"},
    };
    for (const Case& c : cases) {
        CapturedStdout out;
        auto loader = FontDataControlFileFT2::creator(c.file);
        EXPECT_EQ(loader->getFullFilePath(), home + "/Font/" + c.file);
        // create returns null for each file, after printing exactly its one line.
        EXPECT_EQ(loader->create(), nullptr) << c.file;
        EXPECT_EQ(out.text(), c.line) << c.file;
    }
    useGameData();
}

TEST(FontData, UpdateReloadsOnlyAChangedFile)
{
    const std::string home = std::getenv("HOME");
    std::filesystem::create_directories(home + "/Font");
    std::filesystem::copy_file(std::string(TORUNA_TEST_DATA_DIR) + "/Font/comic.ttf", home + "/Font/reload.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    useGameData();
    Kit::Base::Settings::the()->setResourcePath(home + "/");
    auto loader = FontDataControlFileFT2::creator("reload.ttf");
    loader->mCharSet = "O";
    auto data = loader->create();
    ASSERT_TRUE(data);
    // update returns false while the file is unchanged since create.
    EXPECT_FALSE(loader->update(data));
    const auto before = data->getGlyph('O');
    std::filesystem::copy_file(std::string(TORUNA_TEST_DATA_DIR) + "/Font/DejavuMono.ttf", home + "/Font/reload.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    // The write time is pushed 5 seconds ahead, so the overwrite is seen as newer even when both
    // copies fall within one tick of the file system's clock.
    std::filesystem::last_write_time(home + "/Font/reload.ttf",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // update reloads into the same data object, so 'O' now comes from the other font and differs.
    EXPECT_TRUE(loader->update(data));
    EXPECT_NE(data->getGlyph('O'), before);
    useGameData();
}

TEST(GlyphBitmap, RowsAreCopiedWithTheirPitch)
{
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // Three rows of two pixels, stored with four bytes per row.
    unsigned char padded[] = {1, 2, 99, 99, 3, 4, 99, 99, 5, 6, 99, 99};
    FT_Bitmap bitmap{};
    bitmap.rows = 3;
    bitmap.width = 2;
    bitmap.pitch = 4;
    bitmap.buffer = padded;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    EXPECT_EQ(GlyphBitmap::coverage(library, bitmap), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    // A negative pitch keeps the bottom row first in memory.
    bitmap.pitch = -4;
    // The output keeps the top row first, so the rows stored bottom first come out reversed.
    EXPECT_EQ(GlyphBitmap::coverage(library, bitmap), (std::vector<std::uint8_t>{5, 6, 3, 4, 1, 2}));
    // One bit per pixel, most significant first: full or empty coverage.
    unsigned char bits[] = {0b10100000, 0, 0b01000000, 0};
    FT_Bitmap mono{};
    mono.rows = 2;
    mono.width = 3;
    mono.pitch = 2;
    mono.buffer = bits;
    mono.pixel_mode = FT_PIXEL_MODE_MONO;
    mono.num_grays = 2;
    // Row 0 reads 1,0,1 from the high bits and row 1 starts at byte 2 (pitch 2) with 0,1,0. Set
    // bits become 255 and clear bits 0.
    EXPECT_EQ(GlyphBitmap::coverage(library, mono), (std::vector<std::uint8_t>{255, 0, 255, 0, 255, 0}));
    FT_Done_FreeType(library);
}

} // namespace

// The fonts in Font/: the three names the game opens, outline fonts that carry every
// character the texture fonts put into their atlas, and the licence beside them.
#include "DataFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

namespace {

TEST(FontFiles, EveryFontOpensAndCoversTheGamesCharacters)
{
    // Beyond printable ASCII the games' character set holds German umlauts and a few signs.
    std::u32string characters = U"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00a7\u00b0\u00b4";
    for (char32_t c = 32; c < 127; ++c) characters += c;
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* name : {"Optimus.ttf", "DejavuMono.ttf", "comic.ttf"}) {
        const std::string path = (DataFolder::root() / "Font" / name).string();
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
        EXPECT_TRUE(FT_IS_SCALABLE(face)) << name << " must be an outline font";
        for (char32_t c : characters) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << name << " lacks U+" << std::hex << static_cast<unsigned>(c);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    EXPECT_NE(DataFolder::read(DataFolder::root() / "Font" / "LICENSE-DejaVu.txt").find("Bitstream"), std::string::npos);
}

}

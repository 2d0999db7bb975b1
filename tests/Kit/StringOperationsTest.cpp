/*
 * Table-driven tests of the string helpers and of the resource-path settings. Each row gives an
 * input and its expected outputs, and the loops print the input when a check fails. They cover
 * splitting a file name at its extension, splitting on a delimiter with and without empty parts,
 * splitting at whitespace, and strict number parsing. In the number tests each ok flag is primed
 * with the opposite of the expected result, so a flag the conversion leaves untouched fails.
 */
#include "Kit/Base/Settings.h"
#include "Kit/Base/StringOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SO = Kit::Base::StringOperations;
using Strings = std::vector<std::string>;

TEST(StringOperations, SplitFileExtension)
{
    struct Case {
        const char* name;
        const char* file;
        const char* extension;
    };
    // Only the last dot of the last path segment counts: "a.b.obj" gives "a.b" and "obj", while a
    // dot in a folder name ("dir.v2") gives no extension. A trailing dot is dropped and leaves the
    // extension empty.
    const Case cases[] = {
        {"comic.ttf", "comic", "ttf"},
        {"a.b.obj", "a.b", "obj"},
        {"noextension", "noextension", ""},
        {"trailingdot.", "trailingdot", ""},
        {".obj", "", "obj"},
        {"Shader/dir.v2/Lane", "Shader/dir.v2/Lane", ""},
        {"Geometry/sub/ship.obj", "Geometry/sub/ship", "obj"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "stale" to show that they are overwritten even when the result is
        // empty.
        std::string file = "stale", extension = "stale";
        SO::splitFileExtension(c.name, file, extension);
        EXPECT_EQ(file, c.file) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
        EXPECT_EQ(SO::getFileExtension(c.name), c.extension) << c.name;
    }
}

TEST(StringOperations, Split)
{
    struct Case {
        const char* text;
        char delimiter;
        bool keepEmpty;
        Strings parts;
    };
    // With keepEmpty, n delimiters give n+1 parts, so "" yields one empty part and "/7/" yields
    // three. Without it, empty parts vanish, so "" yields none and "..a..b.obj" yields three.
    const Case cases[] = {
        {"1/2/3", '/', true, {"1", "2", "3"}},
        {"1//3", '/', true, {"1", "", "3"}},
        {"1//3", '/', false, {"1", "3"}},
        {"7", '/', true, {"7"}},
        {"/7/", '/', true, {"", "7", ""}},
        {"", '/', true, {""}},
        {"", '.', false, {}},
        {"..a..b.obj", '.', false, {"a", "b", "obj"}},
        {".obj", '.', false, {"obj"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SO::split(c.text, c.delimiter, c.keepEmpty), c.parts) << '"' << c.text << '"';
}

TEST(StringOperations, SplitAtBlanksDropsEmptyWords)
{
    struct Case {
        const char* text;
        Strings words;
    };
    // Tabs and a carriage return count as blanks, so a trailing "\r" is not kept on the last word.
    const Case cases[] = {
        {"a 1 2 3", {"a", "1", "2", "3"}},
        {"  f  1\t2   3  ", {"f", "1", "2", "3"}},
        {"v 1 2 3\r", {"v", "1", "2", "3"}},
        {"", {}},
        {" \t \r", {}},
        {"word", {"word"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SO::splitAtBlanks(c.text), c.words) << '"' << c.text << '"';
        // The view variant is compared only by word count.
        EXPECT_EQ(SO::splitAtBlanksView(c.text).size(), c.words.size()) << '"' << c.text << '"';
    }
}

TEST(StringOperations, NumberConversion)
{
    struct Case {
        const char* word;
        bool isNumber;
        double value;
        bool isInt;
        bool isUnsigned;
    };
    // The whole word must be a decimal number: no leading blank, no hex, no nan or inf, and no
    // value beyond double range such as 1e999. "99999999999" is a number but exceeds both
    // 2147483647 and 4294967295, so it is neither int nor unsigned. "+3" counts as unsigned and
    // "-7" does not.
    const Case cases[] = {
        {"0", true, 0.0, true, true},
        {"42", true, 42.0, true, true},
        {"-7", true, -7.0, true, false},
        {"+3", true, 3.0, true, true},
        {"1.5", true, 1.5, false, false},
        {"-0.25e2", true, -25.0, false, false},
        {".5", true, 0.5, false, false},
        {"1e", false, 0.0, false, false},
        {"1.5abc", false, 0.0, false, false},
        {"abc", false, 0.0, false, false},
        {"", false, 0.0, false, false},
        {"-", false, 0.0, false, false},
        {"+-1", false, 0.0, false, false},
        {"nan", false, 0.0, false, false},
        {"inf", false, 0.0, false, false},
        {"1e999", false, 0.0, false, false},
        {"0x10", false, 0.0, false, false},
        {" 1", false, 0.0, false, false},
        {"99999999999", true, 99999999999.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(SO::isNumber(c.word), c.isNumber);
        // Primed with the opposite of the expected result, so the call must write the flag itself.
        bool ok = !c.isNumber;
        const double d = SO::toDouble(c.word, &ok);
        EXPECT_EQ(ok, c.isNumber);
        EXPECT_DOUBLE_EQ(d, c.value);
        ok = !c.isNumber;
        const float f = SO::toFloat(c.word, &ok);
        // The float result is compared only when the conversion reports success; otherwise the
        // test expects 0.
        if (c.isNumber && ok)
            EXPECT_FLOAT_EQ(f, static_cast<float>(c.value));
        else
            EXPECT_EQ(f, 0.0f);
        bool intOk = !c.isInt;
        const int i = SO::toInt(c.word, &intOk);
        EXPECT_EQ(intOk, c.isInt);
        // A failed integer conversion is expected to return 0 and not a partial value.
        EXPECT_EQ(i, c.isInt ? static_cast<int>(c.value) : 0);
        bool unsignedOk = !c.isUnsigned;
        const unsigned int u = SO::toUnsignedInt(c.word, &unsignedOk);
        EXPECT_EQ(unsignedOk, c.isUnsigned);
        EXPECT_EQ(u, c.isUnsigned ? static_cast<unsigned int>(c.value) : 0u);
    }
}

TEST(ResourceSettings, FoldersSitBelowAnEmptyBasePath)
{
    auto settings = Kit::Base::Settings::the();
    // With the default empty base path the folder getters return just the subfolder names; setting
    // "data/" prefixes them. The base path is reset to "" at the end so other tests see the
    // default.
    EXPECT_EQ(settings->getResourcePath(), "");
    EXPECT_EQ(settings->getFullTexturePath(), "Texture/");
    EXPECT_EQ(settings->getFullGeometryPath(), "Geometry/");
    EXPECT_EQ(settings->getFullShaderPath(), "Shader/");
    settings->setResourcePath("data/");
    EXPECT_EQ(settings->getFullGeometryPath(), "data/Geometry/");
    settings->setResourcePath("");
}

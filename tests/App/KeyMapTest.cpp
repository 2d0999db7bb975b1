/*
 * Tests how GLFW key and mouse button codes map to the game's logical keys, and which character a
 * key press types into the name entry. A table of key presses fixes the expected character, or
 * none, from the key code, the key name GLFW reports on a layout and the modifiers held. The same
 * table runs a second time under the Turkish C locale. TurkishCharacters switches LC_CTYPE to that
 * locale for its lifetime and builds the locale with localedef in a temporary folder when it is
 * not installed.
 */
#include "KeyMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// The process environment, handed to the spawned localedef so that it sees the same variables.
extern char** environ;

namespace {

// What a key press types into the name entry, on the layouts players have.
struct TypedCase
{
    // The label printed when this row fails.
    const char* what;
    int key;
    const char* keyName; // glfwGetKeyName's answer on the layout
    int mods;
    // The expected character, or nullopt when the press types nothing.
    std::optional<char> typed;
};

// Letters come out upper case: from the key name when that name is one ASCII letter, otherwise
// from the key code. Digits always come from the key code. Any Ctrl or Alt press, Enter, sign keys
// and keypad digits type nothing, while Shift, Caps Lock and Num Lock change nothing.
const std::vector<TypedCase> kTypedCases = {
    {"a letter", GLFW_KEY_A, "a", 0, 'A'},
    {"the letter i", GLFW_KEY_I, "i", 0, 'I'},
    {"an upper-case name", GLFW_KEY_B, "B", 0, 'B'},
    {"the last letter", GLFW_KEY_Z, "z", 0, 'Z'},
    {"Y where US has Z (German layout)", GLFW_KEY_Z, "y", 0, 'Y'},
    {"A where US has Q (French layout)", GLFW_KEY_Q, "a", 0, 'A'},
    {"a digit", GLFW_KEY_5, "5", 0, '5'},
    {"a digit key naming a sign (French layout)", GLFW_KEY_5, "(", 0, '5'},
    {"a letter named by two bytes (Turkish dotless i)", GLFW_KEY_I, "\xc4\xb1", 0, 'I'},
    {"a letter without a name", GLFW_KEY_E, nullptr, 0, 'E'},
    {"the space bar", GLFW_KEY_SPACE, nullptr, 0, ' '},
    {"Shift", GLFW_KEY_A, "a", GLFW_MOD_SHIFT, 'A'},
    {"Caps Lock", GLFW_KEY_I, "i", GLFW_MOD_CAPS_LOCK, 'I'},
    {"Num Lock", GLFW_KEY_7, "7", GLFW_MOD_NUM_LOCK, '7'},
    {"Ctrl+V", GLFW_KEY_V, "v", GLFW_MOD_CONTROL, std::nullopt},
    {"Ctrl+A", GLFW_KEY_A, "a", GLFW_MOD_CONTROL, std::nullopt},
    {"Ctrl+Shift+I", GLFW_KEY_I, "i", GLFW_MOD_CONTROL | GLFW_MOD_SHIFT, std::nullopt},
    {"Alt+A", GLFW_KEY_A, "a", GLFW_MOD_ALT, std::nullopt},
    {"Alt+1", GLFW_KEY_1, "1", GLFW_MOD_ALT, std::nullopt},
    {"Ctrl+Space", GLFW_KEY_SPACE, nullptr, GLFW_MOD_CONTROL, std::nullopt},
    {"Enter", GLFW_KEY_ENTER, nullptr, 0, std::nullopt},
    {"a sign key", GLFW_KEY_MINUS, "-", 0, std::nullopt},
    {"a keypad digit", GLFW_KEY_KP_1, "1", 0, std::nullopt},
};

// Shared by the plain and the Turkish test so that both check the same rows.
void expectTypedCases()
{
    for (const TypedCase& c : kTypedCases)
        EXPECT_EQ(KeyMap::nameCharacter(c.key, c.keyName, c.mods), c.typed) << c.what;
}

// The C library's character classes of Turkish (tr_TR.UTF-8, under which
// toupper('i') is not 'I') while it lives: the installed locale, or else one
// made by localedef into a temporary folder. available() tells which worked.
class TurkishCharacters
{
public:
    TurkishCharacters()
    {
        // An installed locale is used directly, and no folder is made.
        if (std::setlocale(LC_CTYPE, kName) != nullptr)
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "toruna-locale.XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if it fails the locale stays unchanged and
        // available() reports false.
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        mFolder = pattern;
        const std::string output = (mFolder / kName).string();
        std::vector<const char*> argv = {"localedef", "-i", "tr_TR", "-f", "UTF-8", output.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // localedef's output and errors go to /dev/null so they do not show in the test log.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // Its status is not looked at: localedef may end with warnings and a good locale.
        if (posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char* const*>(argv.data()), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        ::setenv("LOCPATH", mFolder.c_str(), 1);
        // LOCPATH, set just before, makes the C library look for the locale in the new folder.
        std::setlocale(LC_CTYPE, kName);
    }

    ~TurkishCharacters()
    {
        // Returns to the C locale so that later tests in this process see plain ASCII character
        // classes.
        std::setlocale(LC_CTYPE, "C");
        // LOCPATH is set, and the folder exists, only when the locale was built here.
        if (!mFolder.empty()) {
            ::unsetenv("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all(mFolder, ignored);
        }
    }

    TurkishCharacters(const TurkishCharacters&) = delete;
    TurkishCharacters& operator=(const TurkishCharacters&) = delete;

    // Reads the current LC_CTYPE name; true only when the switch to tr_TR.UTF-8 took effect.
    bool available() const
    {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        return current != nullptr && std::string(current) == kName;
    }

private:
    static constexpr const char* kName = "tr_TR.UTF-8";
    std::filesystem::path mFolder;
};

} // namespace

TEST(KeyMap, EveryLogicalKeyComesFromItsGlfwKey)
{
    const std::map<int, eKey> expected = {
        {GLFW_KEY_ESCAPE, KEY_ESCAPE}, {GLFW_KEY_W, KEY_W},
        {GLFW_KEY_A, KEY_A},           {GLFW_KEY_S, KEY_S},
        {GLFW_KEY_D, KEY_D},           {GLFW_KEY_E, KEY_E},
        {GLFW_KEY_R, KEY_R},           {GLFW_KEY_T, KEY_T},
        {GLFW_KEY_Z, KEY_Z},           {GLFW_KEY_U, KEY_U},
        {GLFW_KEY_I, KEY_I},           {GLFW_KEY_K, KEY_K},
        {GLFW_KEY_M, KEY_M},           {GLFW_KEY_O, KEY_O},
        {GLFW_KEY_P, KEY_P},           {GLFW_KEY_LEFT, KEY_LEFT},
        {GLFW_KEY_RIGHT, KEY_RIGHT},   {GLFW_KEY_DOWN, KEY_DOWN},
        {GLFW_KEY_UP, KEY_UP},         {GLFW_KEY_F1, KEY_F1},
        {GLFW_KEY_F2, KEY_F2},         {GLFW_KEY_F3, KEY_F3},
        {GLFW_KEY_F4, KEY_F4},         {GLFW_KEY_F5, KEY_F5},
        {GLFW_KEY_F6, KEY_F6},         {GLFW_KEY_F7, KEY_F7},
        {GLFW_KEY_F8, KEY_F8},         {GLFW_KEY_F9, KEY_F9},
        {GLFW_KEY_F10, KEY_F10},       {GLFW_KEY_F11, KEY_F11},
        {GLFW_KEY_F12, KEY_F12},       {GLFW_KEY_SPACE, KEY_SPACE},
        {GLFW_KEY_LEFT_CONTROL, KEY_CTRL}, {GLFW_KEY_RIGHT_CONTROL, KEY_CTRL},
        {GLFW_KEY_LEFT_ALT, KEY_ALT},  {GLFW_KEY_RIGHT_ALT, KEY_ALT},
        {GLFW_KEY_PAUSE, KEY_PAUSE},   {GLFW_KEY_ENTER, KEY_ENTER},
    };
    // Every GLFW key token: the listed ones map as listed, all others to nothing.
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        const auto found = expected.find(key);
        const auto logical = KeyMap::logicalKey(key);
        if (found == expected.end())
            EXPECT_FALSE(logical.has_value()) << "GLFW key " << key;
        else
            EXPECT_EQ(logical, std::optional<eKey>(found->second)) << "GLFW key " << key;
    }
    // GLFW_KEY_UNKNOWN lies below the scanned range, so it is checked on its own.
    EXPECT_FALSE(KeyMap::logicalKey(GLFW_KEY_UNKNOWN).has_value());
    // Each of the 36 logical keys is reachable.
    std::map<eKey, int> reached;
    for (const auto& [key, logical] : expected)
        ++reached[logical];
    // 38 GLFW keys fold into 36 logical keys, because the left and right Ctrl keys share one, as
    // do the two Alt keys.
    EXPECT_EQ(reached.size(), 36u);
}

TEST(KeyMap, OldKeyNumbersAreNotConfused)
{
    // Enter and Pause have the numbers that Escape and cursor down once had.
    EXPECT_EQ(KeyMap::logicalKey(GLFW_KEY_ENTER), std::optional<eKey>(KEY_ENTER));
    EXPECT_EQ(KeyMap::logicalKey(GLFW_KEY_PAUSE), std::optional<eKey>(KEY_PAUSE));
    // Keypad Enter, letters and digits the game does not use, and Shift have no logical key.
    EXPECT_FALSE(KeyMap::logicalKey(GLFW_KEY_KP_ENTER).has_value());
    EXPECT_FALSE(KeyMap::logicalKey(GLFW_KEY_C).has_value());
    EXPECT_FALSE(KeyMap::logicalKey(GLFW_KEY_5).has_value());
    EXPECT_FALSE(KeyMap::logicalKey(GLFW_KEY_LEFT_SHIFT).has_value());
}

TEST(KeyMap, MouseButtonsAndCharacterKeys)
{
    EXPECT_EQ(KeyMap::logicalButton(GLFW_MOUSE_BUTTON_LEFT), std::optional(MOUSE_LEFT));
    EXPECT_EQ(KeyMap::logicalButton(GLFW_MOUSE_BUTTON_RIGHT), std::optional(MOUSE_RIGHT));
    EXPECT_EQ(KeyMap::logicalButton(GLFW_MOUSE_BUTTON_MIDDLE), std::optional(MOUSE_MIDDLE));
    // Only the first three mouse buttons are mapped.
    EXPECT_FALSE(KeyMap::logicalButton(GLFW_MOUSE_BUTTON_4).has_value());

    // Character keys are the space bar, the digit row and the letters; sign, keypad and modifier
    // keys are not.
    for (int key : {GLFW_KEY_SPACE, GLFW_KEY_0, GLFW_KEY_9, GLFW_KEY_A, GLFW_KEY_Z})
        EXPECT_TRUE(KeyMap::isCharacterKey(key)) << key;
    for (int key : {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_ENTER, GLFW_KEY_KP_5, GLFW_KEY_MINUS,
                    GLFW_KEY_APOSTROPHE, GLFW_KEY_LEFT_BRACKET})
        EXPECT_FALSE(KeyMap::isCharacterKey(key)) << key;
}

TEST(KeyMap, NameEntryTypesUpperCaseLettersAndDigitsAndNoShortcut)
{
    expectTypedCases();
}

// The Qt application sets the user's locale; a Turkish one upper-cases 'i' to a
// letter outside ASCII, and the name entry still takes 'I'.
TEST(KeyMap, NameEntryTypesTheSameUnderATurkishLocale)
{
    // The locale stays active for the whole test and goes back to C when this object leaves scope.
    const TurkishCharacters turkish;
    if (!turkish.available())
        GTEST_SKIP() << "tr_TR.UTF-8 is not installed and localedef could not make it";
    // Checks that the locale really changes toupper('i') before the rows are run under it.
    ASSERT_NE(std::toupper('i'), 'I') << "the locale does not upper-case the Turkish way";
    expectTypedCases();
}

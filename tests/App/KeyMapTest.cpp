#include "KeyMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <map>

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
    EXPECT_FALSE(KeyMap::logicalKey(GLFW_KEY_UNKNOWN).has_value());
    // Each of the 36 logical keys is reachable.
    std::map<eKey, int> reached;
    for (const auto& [key, logical] : expected)
        ++reached[logical];
    EXPECT_EQ(reached.size(), 36u);
}

TEST(KeyMap, OldKeyNumbersAreNotConfused)
{
    // Enter and Pause have the numbers that Escape and cursor down once had.
    EXPECT_EQ(KeyMap::logicalKey(GLFW_KEY_ENTER), std::optional<eKey>(KEY_ENTER));
    EXPECT_EQ(KeyMap::logicalKey(GLFW_KEY_PAUSE), std::optional<eKey>(KEY_PAUSE));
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
    EXPECT_FALSE(KeyMap::logicalButton(GLFW_MOUSE_BUTTON_4).has_value());

    for (int key : {GLFW_KEY_SPACE, GLFW_KEY_0, GLFW_KEY_9, GLFW_KEY_A, GLFW_KEY_Z})
        EXPECT_TRUE(KeyMap::isCharacterKey(key)) << key;
    for (int key : {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_ENTER, GLFW_KEY_KP_5, GLFW_KEY_MINUS,
                    GLFW_KEY_APOSTROPHE, GLFW_KEY_LEFT_BRACKET})
        EXPECT_FALSE(KeyMap::isCharacterKey(key)) << key;
}

#include "Keyboard.h"
#include "Mouse.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Keyboard, KeyAgesFromJustPressedToHeldAndBackToReleased)
{
    Keyboard keyboard;
    EXPECT_TRUE(keyboard.isKeyReleased(KEY_ENTER));
    EXPECT_FALSE(keyboard.isSomeKeyPressed());

    keyboard.setKeyPressed(KEY_ENTER);
    EXPECT_TRUE(keyboard.isKeyJustPressed(KEY_ENTER));
    EXPECT_TRUE(keyboard.isKeyPressed(KEY_ENTER));
    EXPECT_FALSE(keyboard.isKeyReleased(KEY_ENTER));
    EXPECT_TRUE(keyboard.isSomeKeyPressed());

    keyboard.updateToPressedUnchanged();
    EXPECT_FALSE(keyboard.isKeyJustPressed(KEY_ENTER));
    EXPECT_TRUE(keyboard.isKeyPressed(KEY_ENTER));
    keyboard.updateToPressedUnchanged();
    EXPECT_TRUE(keyboard.isKeyPressed(KEY_ENTER)) << "held stays held";

    // A press of a held key makes it just pressed again.
    keyboard.setKeyPressed(KEY_ENTER);
    EXPECT_TRUE(keyboard.isKeyJustPressed(KEY_ENTER));

    keyboard.setKeyReleased(KEY_ENTER);
    EXPECT_TRUE(keyboard.isKeyReleased(KEY_ENTER));
    EXPECT_FALSE(keyboard.isSomeKeyPressed());
    keyboard.updateToPressedUnchanged();
    EXPECT_TRUE(keyboard.isKeyReleased(KEY_ENTER)) << "ageing leaves released keys alone";
}

TEST(Keyboard, AgeingTouchesOnlyJustPressedKeys)
{
    Keyboard keyboard;
    keyboard.setKeyPressed(KEY_W);
    keyboard.updateToPressedUnchanged(); // W held
    keyboard.setKeyPressed(KEY_A);       // A just pressed
    keyboard.updateToPressedUnchanged();
    for (int k = 0; k < 36; ++k) {
        const auto key = static_cast<eKey>(k);
        EXPECT_FALSE(keyboard.isKeyJustPressed(key)) << k;
        EXPECT_EQ(keyboard.isKeyPressed(key), key == KEY_W || key == KEY_A) << k;
    }
}

TEST(Keyboard, CodesOutsideTheKeysAreIgnored)
{
    Keyboard keyboard;
    for (int code : {36, 37, 1000, -1, -36}) {
        const auto key = static_cast<eKey>(code);
        EXPECT_FALSE(Keyboard::validKeyCode(key)) << code;
        keyboard.setKeyPressed(key);
        EXPECT_FALSE(keyboard.isKeyPressed(key)) << code;
        EXPECT_FALSE(keyboard.isKeyJustPressed(key)) << code;
        EXPECT_FALSE(keyboard.isKeyReleased(key)) << code;
        keyboard.setKeyReleased(key);
    }
    EXPECT_FALSE(keyboard.isSomeKeyPressed());
    EXPECT_TRUE(Keyboard::validKeyCode(KEY_ESCAPE));
    EXPECT_TRUE(Keyboard::validKeyCode(KEY_ENTER));
    EXPECT_EQ(KEY_ENTER, 35);
    EXPECT_EQ(KEY_SPACE, 31);
}

// Another thread (the Wii remote's) presses and releases a key while the main
// thread ages the keyboard: ageing must never bring a released key back as held.
TEST(Keyboard, ReleaseFromAnotherThreadIsNeverLostToAgeing)
{
    Keyboard keyboard;
    std::atomic<bool> done{false};
    int resurrected = 0;
    std::thread wii([&] {
        for (int i = 0; i < 300000; ++i) {
            keyboard.setKeyPressed(KEY_LEFT);
            keyboard.setKeyReleased(KEY_LEFT);
            for (int spin = 0; spin < 4; ++spin)
                if (!keyboard.isKeyReleased(KEY_LEFT))
                    ++resurrected;
        }
        done = true;
    });
    while (!done)
        keyboard.updateToPressedUnchanged();
    wii.join();
    EXPECT_EQ(resurrected, 0);
    EXPECT_TRUE(keyboard.isKeyReleased(KEY_LEFT));
}

TEST(Mouse, ButtonsAgeAndIgnoreCodesOutsideTheButtons)
{
    Mouse mouse;
    EXPECT_FALSE(mouse.isSomeButtonPressed());
    mouse.setButtonPressed(MOUSE_RIGHT);
    EXPECT_TRUE(mouse.isButtonJustPressed(MOUSE_RIGHT));
    EXPECT_TRUE(mouse.isSomeButtonPressed());
    mouse.updateToPressedUnchanged();
    EXPECT_FALSE(mouse.isButtonJustPressed(MOUSE_RIGHT));
    EXPECT_TRUE(mouse.isButtonPressed(MOUSE_RIGHT));
    mouse.updateToPressedUnchanged();
    EXPECT_TRUE(mouse.isButtonPressed(MOUSE_RIGHT));
    EXPECT_TRUE(mouse.isButtonReleased(MOUSE_LEFT));
    mouse.setButtonReleased(MOUSE_RIGHT);
    EXPECT_TRUE(mouse.isButtonReleased(MOUSE_RIGHT));

    for (int code : {3, 4, -1}) {
        const auto button = static_cast<eMouseButton>(code);
        EXPECT_FALSE(Mouse::validButtonCode(button));
        mouse.setButtonPressed(button);
        EXPECT_FALSE(mouse.isButtonPressed(button));
        EXPECT_FALSE(mouse.isButtonReleased(button));
    }
    EXPECT_FALSE(mouse.isSomeButtonPressed());
    EXPECT_EQ(MOUSE_MIDDLE, 1);
    EXPECT_EQ(MOUSE_RIGHT, 2);
}

TEST(Mouse, KeepsPositionAndMovement)
{
    Mouse mouse;
    int x = -1, y = -1;
    mouse.getPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    mouse.setPosition(320, 240);
    mouse.setRelativeMovement(-3, 7);
    int dx = 0, dy = 0;
    mouse.getPosition(x, y);
    mouse.getRelativeMovement(dx, dy);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(dx, -3);
    EXPECT_EQ(dy, 7);
}

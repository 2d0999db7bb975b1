#include "Keyboard.h"
#include "Mouse.h"

#include <gtest/gtest.h>

#include <string>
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
    keyboard.updateToPressedUnchanged();

    // A held key goes up at once.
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
// thread ages the keyboard: ageing must never bring a released key back as
// held. (A release may leave the key tapped, which reads as just pressed until
// the next ageing; a tapped key is never held.)
TEST(Keyboard, ReleaseFromAnotherThreadIsNeverLostToAgeing)
{
    Keyboard keyboard;
    std::atomic<bool> done{false};
    int resurrected = 0;
    std::thread wii([&] {
        for (int i = 0; i < 300000; ++i) {
            keyboard.setKeyPressed(KEY_LEFT);
            keyboard.setKeyReleased(KEY_LEFT);
            // Just pressed first: ageing turns a tapped key into released,
            // never the other way, so "not just pressed, yet pressed" is held.
            for (int spin = 0; spin < 4; ++spin)
                if (!keyboard.isKeyJustPressed(KEY_LEFT) && keyboard.isKeyPressed(KEY_LEFT))
                    ++resurrected;
        }
        done = true;
    });
    while (!done)
        keyboard.updateToPressedUnchanged();
    wii.join();
    EXPECT_EQ(resurrected, 0);
    keyboard.updateToPressedUnchanged();
    EXPECT_TRUE(keyboard.isKeyReleased(KEY_LEFT));
}

// A press and a release that both come between two frames (taps at a low frame
// rate) count as one press in the next frame and are gone after it, for keys
// and buttons alike. Events: P press, R release, A ageing at a frame's end.
TEST(Keyboard, ATapBetweenTwoFramesIsSeenOnceInTheNextFrame)
{
    enum Seen { UP, JUST, HELD };
    struct Case {
        const char* events;
        Seen now;        // what the frame sees
        Seen nextFrame;  // after the ageing step
    };
    const Case cases[] = {
        {"PR", JUST, UP},     // a tap
        {"PRPR", JUST, UP},   // two taps in one frame still count once
        {"PRP", JUST, HELD},  // tapped, then pressed again and kept down
        {"PAR", UP, UP},      // a held key goes up at once
        {"PAPR", JUST, UP},   // held, then tapped again
        {"PRA", UP, UP},      // the tap was seen in its frame; the next one sees nothing
        {"P", JUST, HELD},
        {"R", UP, UP},
    };
    const auto check = [](auto& input, auto code, const Case& c, const char* what) {
        SCOPED_TRACE(std::string(what) + " " + c.events);
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'P')
                input.press(code);
            else if (*e == 'R')
                input.release(code);
            else
                input.age();
        }
        for (Seen expected : {c.now, c.nextFrame}) {
            EXPECT_EQ(input.justPressed(code), expected == JUST);
            EXPECT_EQ(input.pressed(code), expected != UP);
            EXPECT_EQ(input.released(code), expected == UP);
            EXPECT_EQ(input.somePressed(), expected != UP);
            input.age();
        }
    };
    struct Keys {
        Keyboard k;
        void press(eKey key) { k.setKeyPressed(key); }
        void release(eKey key) { k.setKeyReleased(key); }
        void age() { k.updateToPressedUnchanged(); }
        bool justPressed(eKey key) const { return k.isKeyJustPressed(key); }
        bool pressed(eKey key) const { return k.isKeyPressed(key); }
        bool released(eKey key) const { return k.isKeyReleased(key); }
        bool somePressed() const { return k.isSomeKeyPressed(); }
    };
    struct Buttons {
        Mouse m;
        void press(eMouseButton b) { m.setButtonPressed(b); }
        void release(eMouseButton b) { m.setButtonReleased(b); }
        void age() { m.updateToPressedUnchanged(); }
        bool justPressed(eMouseButton b) const { return m.isButtonJustPressed(b); }
        bool pressed(eMouseButton b) const { return m.isButtonPressed(b); }
        bool released(eMouseButton b) const { return m.isButtonReleased(b); }
        bool somePressed() const { return m.isSomeButtonPressed(); }
    };
    for (const Case& c : cases) {
        Keys keys;
        check(keys, KEY_ENTER, c, "key");
        Buttons buttons;
        check(buttons, MOUSE_LEFT, c, "button");
    }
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

#pragma once

#include <cstdint>

// What a Wii remote or balance board reports at one moment: the buttons held,
// the remote's orientation and the board's weights.
struct WiiInputState {
    // The buttons held, as a mask of the WiiButton values.
    std::uint32_t buttons = 0;
    // Orientation from the accelerometer, in degrees. A remote held level
    // has pitch 0; tilting it one way gives a positive, the other way a
    // negative pitch.
    float pitch = 0.0f;
    float roll = 0.0f;
    float yaw = 0.0f;
    // Balance board: the total and the weight on each of the four sensors.
    float weightTotal = 0.0f;
    float weightTopLeft = 0.0f;
    float weightTopRight = 0.0f;
    float weightBottomLeft = 0.0f;
    float weightBottomRight = 0.0f;

    bool isHeld(std::uint32_t button) const { return (buttons & button) != 0; }
};

// The button masks of a remote.
namespace WiiButton {
constexpr std::uint32_t B = 0x0004;
constexpr std::uint32_t A = 0x0008;
constexpr std::uint32_t MINUS = 0x0010;
constexpr std::uint32_t HOME = 0x0080;
constexpr std::uint32_t LEFT = 0x0100;
constexpr std::uint32_t RIGHT = 0x0200;
constexpr std::uint32_t DOWN = 0x0400;
constexpr std::uint32_t UP = 0x0800;
constexpr std::uint32_t PLUS = 0x1000;
} // namespace WiiButton

// One event of a device.
struct WiiEvent {
    enum class Type {
        // The input changed; state holds the new input.
        Input,
        // The device went away.
        Disconnected
    };
    Type type = Type::Input;
    WiiInputState state;
};

#pragma once

#include "Scene/Wii/WiiInputState.h"

// One connected Wii remote or balance board, as the Wii remote controller
// sees it. The real devices come through the kernel's driver (XWiimoteDevice);
// tests use a device of their own. A device is used by one thread at a time:
// the controller serialises every call.
class WiiDevice
{
public:
    virtual ~WiiDevice() = default;

    // True for a balance board (or a remote carrying one as its extension).
    virtual bool isBalanceBoard() const = 0;

    // Takes the next waiting event without blocking; false when none waits.
    virtual bool nextEvent(WiiEvent& event) = 0;

    // Switches the four LEDs: bit 0 of the mask is the first LED.
    virtual void setLeds(unsigned mask) = 0;
    virtual void setRumble(bool on) = 0;
    virtual void setMotionSensing(bool on) = 0;
    // True while the accelerometer reports (motion sensing is on).
    virtual bool isUsingAccelerometer() const = 0;
    virtual void setInfrared(bool on) = 0;
};

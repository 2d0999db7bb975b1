#pragma once

#include "Scene/Wii/WiiDevice.h"

#include <memory>
#include <string>

struct xwii_iface;

// A Wii remote or balance board driven by the kernel's Wii remote driver
// through libxwiimote. The device's button, accelerometer and weight events
// are folded into one input state, which every event reports whole.
class XWiimoteDevice : public WiiDevice
{
public:
    // Opens the device at that sysfs path; null (with a warning) when it
    // cannot be opened.
    static std::shared_ptr<XWiimoteDevice> open(const std::string& sysPath);

    ~XWiimoteDevice() override;

    XWiimoteDevice(const XWiimoteDevice&) = delete;
    XWiimoteDevice& operator=(const XWiimoteDevice&) = delete;

    bool isBalanceBoard() const override { return mBalanceBoard; }
    bool nextEvent(WiiEvent& event) override;
    void setLeds(unsigned mask) override;
    void setRumble(bool on) override;
    void setMotionSensing(bool on) override;
    bool isUsingAccelerometer() const override;
    void setInfrared(bool on) override;

private:
    XWiimoteDevice(xwii_iface* iface, bool balanceBoard, unsigned inputInterface);

    // Opens or closes one interface, leaving it alone when it is as wanted.
    void setInterface(unsigned iface, bool open);

    xwii_iface* mIface;
    bool mBalanceBoard;
    // The interface whose loss means the device is gone.
    unsigned mInputInterface;
    bool mGone = false;
    bool mGoneReported = false;
    bool mRumbleOn = false;
    WiiInputState mState;
};

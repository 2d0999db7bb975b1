/*
 * Wraps one libxwiimote interface as a WiiDevice. open() decides whether the device is a balance
 * board, opens the board or core interface writable and turns on watch events. nextEvent() then
 * dispatches pending library events without blocking, folds buttons, accelerometer angles and
 * sensor weights into mState, and hands out a copy on each change. A dispatch error, or a watch
 * event showing the input interface closed, marks the device gone: nextEvent then reports
 * Disconnected once with a cleared state, and the output calls do nothing.
 */
#include "Scene/Wii/XWiimoteDevice.h"

#include "Kit/Utils/Log.h"

#include <xwiimote.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Keys outside this table give 0, which nextEvent skips without reporting an event.
std::uint32_t buttonOfKey(unsigned code)
{
    switch (code) {
    case XWII_KEY_LEFT: return WiiButton::LEFT;
    case XWII_KEY_RIGHT: return WiiButton::RIGHT;
    case XWII_KEY_UP: return WiiButton::UP;
    case XWII_KEY_DOWN: return WiiButton::DOWN;
    case XWII_KEY_A: return WiiButton::A;
    case XWII_KEY_B: return WiiButton::B;
    case XWII_KEY_PLUS: return WiiButton::PLUS;
    case XWII_KEY_MINUS: return WiiButton::MINUS;
    case XWII_KEY_HOME: return WiiButton::HOME;
    default: return 0;
    }
}

// Takes over a string the library allocated; a null pointer becomes the empty string.
std::string takeString(char* text)
{
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

constexpr float kDegreesPerRadian = 57.2957795f;

} // namespace

std::shared_ptr<XWiimoteDevice> XWiimoteDevice::open(const std::string& sysPath)
{
    xwii_iface* iface = nullptr;
    // The library returns a negative errno on failure, hence strerror(-r).
    if (int r = xwii_iface_new(&iface, sysPath.c_str()); r < 0) {
        Kit::Utils::warning() << "WiiController: cannot use the device " << sysPath << ": "
                              << std::strerror(-r) << std::endl;
        return nullptr;
    }
    char* type = nullptr;
    xwii_iface_get_devtype(iface, &type);
    const bool board = takeString(type) == "balanceboard" ||
                       (xwii_iface_available(iface) & XWII_IFACE_BALANCE_BOARD) != 0;
    // Only one input interface is opened, and its later closing is what nextEvent treats as the
    // device going away.
    const unsigned input = board ? XWII_IFACE_BALANCE_BOARD : XWII_IFACE_CORE;
    if (int r = xwii_iface_open(iface, input | XWII_IFACE_WRITABLE); r < 0) {
        Kit::Utils::warning() << "WiiController: cannot open the device " << sysPath << ": "
                              << std::strerror(-r) << std::endl;
        xwii_iface_unref(iface);
        return nullptr;
    }
    // Reports the closing of the device by the kernel as a watch event.
    xwii_iface_watch(iface, true);
    return std::shared_ptr<XWiimoteDevice>(new XWiimoteDevice(iface, board, input));
}

XWiimoteDevice::XWiimoteDevice(xwii_iface* iface, bool balanceBoard, unsigned inputInterface)
    : mIface(iface), mBalanceBoard(balanceBoard), mInputInterface(inputInterface)
{
}

XWiimoteDevice::~XWiimoteDevice()
{
    // The motor is stopped only when it was left on and the device can still be reached.
    if (!mGone && mRumbleOn)
        xwii_iface_rumble(mIface, false);
    xwii_iface_unref(mIface);
}

bool XWiimoteDevice::nextEvent(WiiEvent& event)
{
    while (!mGone) {
        xwii_event ev{};
        const int r = xwii_iface_dispatch(mIface, &ev, sizeof(ev));
        // Nothing is waiting: returns false and leaves event untouched.
        if (r == -EAGAIN)
            return false;
        // Any other error ends the device; the loop exits to the one-time loss report.
        if (r < 0) {
            mGone = true;
            break;
        }
        switch (ev.type) {
        case XWII_EVENT_KEY: {
            const std::uint32_t button = buttonOfKey(ev.v.key.code);
            if (!button)
                continue;
            // A nonzero key state is a press; otherwise the button's bit is cleared.
            if (ev.v.key.state)
                mState.buttons |= button;
            else
                mState.buttons &= ~button;
            break;
        }
        case XWII_EVENT_ACCEL: {
            const float x = static_cast<float>(ev.v.abs[0].x);
            const float y = static_cast<float>(ev.v.abs[0].y);
            const float z = static_cast<float>(ev.v.abs[0].z);
            // Angles come from gravity: with x and y at 0 and z positive, pitch and roll are 0; y
            // equal to z gives a pitch of 45 degrees.
            mState.roll = std::atan2(x, z) * kDegreesPerRadian;
            mState.pitch = std::atan2(y, z) * kDegreesPerRadian;
            break;
        }
        case XWII_EVENT_BALANCE_BOARD:
            // The driver reports top right, bottom right, top left, bottom left.
            mState.weightTopRight = static_cast<float>(ev.v.abs[0].x);
            mState.weightBottomRight = static_cast<float>(ev.v.abs[1].x);
            mState.weightTopLeft = static_cast<float>(ev.v.abs[2].x);
            mState.weightBottomLeft = static_cast<float>(ev.v.abs[3].x);
            // The total is the plain sum of the four sensors, which handleBoardInput divides by.
            mState.weightTotal = mState.weightTopRight + mState.weightBottomRight +
                                 mState.weightTopLeft + mState.weightBottomLeft;
            break;
        case XWII_EVENT_WATCH:
            // Also sent when the kernel closed the device.
            if ((xwii_iface_opened(mIface) & mInputInterface) == 0)
                mGone = true;
            // Watch events never reach the caller; the loop goes on to the next event.
            continue;
        default:
            continue;
        }
        // Each reported event carries the whole folded state, not just the part that changed.
        event.type = WiiEvent::Type::Input;
        event.state = mState;
        return true;
    }
    // The loss is reported once; afterwards the device stays silent.
    if (mGoneReported)
        return false;
    mGoneReported = true;
    // The state is cleared so the Disconnected event reports nothing held.
    mState = WiiInputState{};
    event.type = WiiEvent::Type::Disconnected;
    event.state = mState;
    return true;
}

void XWiimoteDevice::setLeds(unsigned mask)
{
    if (mGone)
        return;
    // Bit n of the mask drives LED n+1, and bits above the fourth are ignored; a mask of 0x1
    // lights only the first LED.
    for (unsigned led = 0; led < 4; ++led)
        xwii_iface_set_led(mIface, XWII_LED(led + 1), (mask >> led) & 1u);
}

void XWiimoteDevice::setRumble(bool on)
{
    // Repeated requests are skipped. mRumbleOn changes only when the call succeeds, so a failed
    // switch is tried again on the next call.
    if (mGone || on == mRumbleOn)
        return;
    if (xwii_iface_rumble(mIface, on) == 0)
        mRumbleOn = on;
}

void XWiimoteDevice::setInterface(unsigned iface, bool open)
{
    // A board's interfaces are left alone, so motion sensing and infrared requests do nothing for
    // it.
    if (mGone || mBalanceBoard)
        return;
    const bool isOpen = (xwii_iface_opened(mIface) & iface) != 0;
    if (open && !isOpen)
        xwii_iface_open(mIface, iface | XWII_IFACE_WRITABLE);
    else if (!open && isOpen)
        xwii_iface_close(mIface, iface);
}

void XWiimoteDevice::setMotionSensing(bool on)
{
    setInterface(XWII_IFACE_ACCEL, on);
}

bool XWiimoteDevice::isUsingAccelerometer() const
{
    // Asks the library which interfaces are open rather than trusting the last request.
    return !mGone && (xwii_iface_opened(mIface) & XWII_IFACE_ACCEL) != 0;
}

void XWiimoteDevice::setInfrared(bool on)
{
    setInterface(XWII_IFACE_IR, on);
}

#include "Scene/Wii/XWiimoteBackend.h"

#include "Scene/Wii/XWiimoteDevice.h"

#include <xwiimote.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Opens the device of a path the monitor handed out (and frees the path).
void addDevice(char* path, WiiBackend::Devices& devices)
{
    const std::string sysPath = path;
    std::free(path);
    if (auto device = XWiimoteDevice::open(sysPath))
        devices.push_back(std::move(device));
}

// Opens every device the monitor lists until it has none left to report.
void drain(xwii_monitor* monitor, WiiBackend::Devices& devices)
{
    while (char* path = xwii_monitor_poll(monitor))
        addDevice(path, devices);
}

} // namespace

WiiBackend::Devices XWiimoteBackend::connected()
{
    Devices devices;
    if (xwii_monitor* monitor = xwii_monitor_new(false, false)) {
        drain(monitor, devices);
        xwii_monitor_unref(monitor);
    }
    return devices;
}

WiiBackend::Devices XWiimoteBackend::find(unsigned timeoutSeconds, const std::atomic<bool>& keepRunning)
{
    Devices devices;
    xwii_monitor* monitor = xwii_monitor_new(timeoutSeconds > 0, false);
    if (!monitor)
        return devices;
    drain(monitor, devices);
    const int fd = devices.empty() ? xwii_monitor_get_fd(monitor, false) : -1;
    if (fd >= 0) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
        while (devices.empty() && keepRunning.load() && Clock::now() < deadline) {
            pollfd watch{fd, POLLIN, 0};
            // Short slices, so that a controller shutting down is not kept waiting.
            if (::poll(&watch, 1, 100) > 0)
                drain(monitor, devices);
        }
    }
    xwii_monitor_unref(monitor);
    return devices;
}

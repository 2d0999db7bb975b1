#pragma once

#include "Scene/Wii/WiiDevice.h"

#include <atomic>
#include <memory>
#include <vector>

// Finds Wii remotes and balance boards. The controller serialises every call.
class WiiBackend
{
public:
    using Devices = std::vector<std::shared_ptr<WiiDevice>>;

    virtual ~WiiBackend() = default;

    // Every device connected now; when there is none, waits up to
    // timeoutSeconds for one to appear, giving up early once keepRunning is
    // cleared.
    virtual Devices find(unsigned timeoutSeconds, const std::atomic<bool>& keepRunning) = 0;

    // Every device connected now, without waiting.
    virtual Devices connected() = 0;
};
